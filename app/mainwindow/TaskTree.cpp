/*
 * Extends the tree widget with a grey hint painted over an empty viewport and with two key rules.
 * Ctrl+A selects every row, and Delete becomes the DeleteKeyPressed signal instead of reaching the
 * base class.
 */
#include "mainwindow/TaskTree.h"

#include <QKeyEvent>
#include <QPainter>

namespace loopconv {

namespace {

const QColor kHintColour(0x80, 0x80, 0x80);
constexpr int kHintPointSize = 16;

} // namespace

TTaskTree::TTaskTree(QWidget* parent) : QTreeWidget(parent) {}

void TTaskTree::paintEvent(QPaintEvent* event) {
    // The base class paints first, so the hint is drawn over the empty viewport and not erased by
    // it.
    QTreeWidget::paintEvent(event);
    if (topLevelItemCount() == 0)
        DrawEmptyHint();
}

void TTaskTree::DrawEmptyHint() {
    QPainter painter(viewport());
    QFont hintFont = font();
    hintFont.setPointSize(kHintPointSize);
    painter.setFont(hintFont);
    painter.setPen(kHintColour);
    const QString hint = QStringLiteral("Drag and drop your files here");
    const QFontMetrics metrics(hintFont);
    const QRect area = viewport()->rect();
    // A hint wider than the viewport gives a negative offset, so it is clipped on both sides.
    const int left = area.left() + (area.width() - metrics.horizontalAdvance(hint)) / 2;
    const int top = area.top() + area.height() / 2;
    // drawText takes a baseline, so adding the ascent puts the text's top at the vertical centre.
    painter.drawText(left, top + metrics.ascent(), hint);
}

void TTaskTree::keyPressEvent(QKeyEvent* event) {
    // With the keypad flag masked, only an exact Ctrl+A matches. Shift+Ctrl+A goes on to the base
    // class.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_A && modifiers == Qt::ControlModifier) {
        selectAll();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        emit DeleteKeyPressed();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace loopconv
