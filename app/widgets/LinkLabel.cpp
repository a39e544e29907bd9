/*
 * A QLabel that opens its stored address on a left click and underlines its text while the mouse
 * is over it.
 */
#include "widgets/LinkLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace loopconv {

TLinkLabel::TLinkLabel(QWidget* parent, const QString& name) : QLabel(parent) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // The system highlight colour, also once visited.
    QPalette colours = palette();
    // Taken once from the palette at construction; a later palette change is not followed.
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Highlight));
    setPalette(colours);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Opens only when the button is released inside the label, so dragging off cancels, and only
    // when an address is set; the base handler runs in every case.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        !FUrl.isEmpty())
        QDesktopServices::openUrl(QUrl(FUrl));
    QLabel::mouseReleaseEvent(event);
}

void TLinkLabel::enterEvent(QEnterEvent* event) {
    SetUnderline(true);
    QLabel::enterEvent(event);
}

void TLinkLabel::leaveEvent(QEvent* event) {
    SetUnderline(false);
    QLabel::leaveEvent(event);
}

void TLinkLabel::SetUnderline(bool on) {
    QFont underlined = font();
    underlined.setUnderline(on);
    // Sets the whole modified font copy, so all other font settings are kept.
    setFont(underlined);
}

} // namespace loopconv
