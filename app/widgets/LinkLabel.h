#pragma once

#include <QLabel>

namespace loopconv {

// A label that shows a text and holds a web address; a click opens the address in the
// default browser. The text is plain, so what is shown and what is opened may differ.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(QWidget* parent = nullptr, const QString& name = {});

    void SetUrl(const QString& url) { FUrl = url; }
    const QString& Url() const { return FUrl; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetUnderline(bool on);

    QString FUrl;
};

} // namespace loopconv
