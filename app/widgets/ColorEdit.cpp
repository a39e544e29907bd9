/*
 * A button that paints a colour swatch inside a rounded frame and asks the picker hook for a new
 * colour when clicked. SetSelectedColor only stores the colour and repaints, while Pick also emits
 * ColorChanged.
 */
#include "widgets/ColorEdit.h"

#include "widgets/Pickers.h"

#include <QPainter>
#include <QPainterPath>

namespace loopconv {

TColorEdit::TColorEdit(QWidget* parent, const QString& name) : QAbstractButton(parent) {
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    // Takes focus by tab and by click, so the focused frame colour can show.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &TColorEdit::Pick);
}

void TColorEdit::SetSelectedColor(const QColor& color) {
    FColor = color;
    update();
}

QSize TColorEdit::sizeHint() const {
    return {48, 20};
}

void TColorEdit::Pick() {
    const QColor picked = PickColour(window(), FColor);
    // An invalid colour means the picker was cancelled; a picked colour is reported even when it
    // equals the old one.
    if (!picked.isValid())
        return;
    SetSelectedColor(picked);
    emit ColorChanged(picked);
}

void TColorEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the antialiased one-pixel border falls on whole pixels.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool enabled = isEnabled();
    const QColor border = hasFocus() ? QColor(0x2f, 0x6f, 0xc4) : QColor(0x9a, 0xa3, 0xb0);
    painter.setPen(enabled ? border : QColor(0xc8, 0xcc, 0xd2));
    painter.setBrush(enabled ? QColor(Qt::white) : QColor(0xf2, 0xf3, 0xf5));
    painter.drawRoundedRect(frame, 3, 3);
    const QRectF swatch = frame.adjusted(3, 3, -3, -3);
    QColor fill = FColor;
    // A disabled swatch is drawn mostly transparent over the grey fill.
    if (!enabled)
        fill.setAlpha(70);
    painter.setPen(enabled ? QColor(0x60, 0x60, 0x60) : QColor(0xc8, 0xcc, 0xd2));
    painter.setBrush(fill);
    painter.drawRoundedRect(swatch, 2, 2);
}

} // namespace loopconv
