/*
 * A line edit with a "..." tool button laid over its right end as a child. Each resize keeps the
 * button square and keeps the text clear of it. Both the button's click and a double click in the
 * text are passed on as signals.
 */
#include "widgets/ButtonEdit.h"

#include <QToolButton>

namespace loopconv {

namespace {

constexpr int kInset = 2;

} // namespace

TButtonEdit::TButtonEdit(QWidget* parent, const QString& name) : QLineEdit(parent) {
    setObjectName(name);
    FButton = new QToolButton(this);
    FButton->setText(QStringLiteral("..."));
    FButton->setCursor(Qt::ArrowCursor);
    // The button never takes focus, so clicking it leaves the caret in the edit.
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setAutoRaise(false);
    connect(FButton, &QToolButton::clicked, this, &TButtonEdit::ButtonClick);
}

void TButtonEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // A square button inside the frame; the text stops short of it.
    const int side = height() - 2 * kInset;
    // Example: a 24-pixel-high edit gets a 20-pixel button placed 22 pixels from its right edge
    // and a 22-pixel right text margin.
    FButton->setGeometry(width() - side - kInset, kInset, side, side);
    setTextMargins(0, 0, side + kInset, 0);
}

void TButtonEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}

} // namespace loopconv
