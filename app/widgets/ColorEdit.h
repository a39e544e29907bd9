#pragma once

#include <QAbstractButton>
#include <QColor>

namespace loopconv {

// A colour swatch that opens the colour picker when clicked; a picked colour replaces the
// swatch's and is reported, a cancelled picker changes nothing.
class TColorEdit : public QAbstractButton {
    Q_OBJECT
public:
    explicit TColorEdit(QWidget* parent = nullptr, const QString& name = {});

    QColor SelectedColor() const { return FColor; }
    // Sets the colour without reporting it (loading).
    void SetSelectedColor(const QColor& color);

    QSize sizeHint() const override;

signals:
    void ColorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Pick();

    QColor FColor = Qt::black;
};

} // namespace loopconv
