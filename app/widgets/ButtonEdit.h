#pragma once

#include <QLineEdit>

class QToolButton;

namespace loopconv {

// An edit with a small "..." button inside its right end, for a file or folder name: the
// button (and, where the window wants it, a double click in the text) asks for a new one.
class TButtonEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TButtonEdit(QWidget* parent = nullptr, const QString& name = {});

    QToolButton* Button() const { return FButton; }

signals:
    void ButtonClick();
    void DoubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QToolButton* FButton;
};

} // namespace loopconv
