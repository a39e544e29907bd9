/*
 * Builds button symbols as fill paths inside a given box, from rounded bars, polygons and
 * transforms, and paints nothing. Overlapping parts are joined with united and cut with
 * subtracted, so each symbol is filled evenly without overlaps or holes from winding. StepGlyph
 * reuses PlayGlyph, and CrossGlyph reuses PlusGlyph.
 */
#include "Glyphs.h"

#include <QtMath>

namespace {

// The corner radius is a third of the shorter side; a 14 x 3.08 bar, for example, gets radius
// about 1.03.
QPainterPath Bar(qreal x, qreal y, qreal w, qreal h) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), qMin(w, h) / 3, qMin(w, h) / 3);
    return path;
}

} // namespace

QPainterPath PlusGlyph(const QRectF& b) {
    // The bar thickness is 22 percent of the box width for both bars, so a 14-wide box gives 3.08.
    const qreal t = b.width() * 0.22;
    return Bar(b.left(), b.center().y() - t / 2, b.width(), t)
        .united(Bar(b.center().x() - t / 2, b.top(), t, b.height()));
}

QPainterPath MinusGlyph(const QRectF& b) {
    const qreal t = b.width() * 0.22;
    return Bar(b.left(), b.center().y() - t / 2, b.width(), t);
}

// The plus is grown 1 pixel on each side, then turned 45 degrees about the box centre; the turned
// arms can reach past the box corners.
QPainterPath CrossGlyph(const QRectF& b) {
    QTransform turn;
    turn.translate(b.center().x(), b.center().y());
    turn.rotate(45);
    turn.translate(-b.center().x(), -b.center().y());
    return turn.map(PlusGlyph(b.adjusted(-1, -1, 1, 1)));
}

// The head fills the upper half of the box and the stem runs from 40 percent down to the bottom,
// overlapping the head by a tenth so the union is one shape.
QPainterPath ArrowGlyph(const QRectF& b, bool up) {
    const qreal stem = b.width() * 0.26;
    QPainterPath path;
    QPolygonF head;
    head << QPointF(b.center().x(), b.top()) << QPointF(b.right(), b.top() + b.height() * 0.5)
         << QPointF(b.left(), b.top() + b.height() * 0.5);
    path.addPolygon(head);
    path.closeSubpath();
    path = path.united(
        Bar(b.center().x() - stem / 2, b.top() + b.height() * 0.4, stem, b.height() * 0.6));
    if (up)
        return path;
    QTransform flip;
    // Mirrors about the box's horizontal centre line, y' = top + bottom - y, so the down arrow
    // stays inside the same box.
    flip.translate(0, b.top() + b.bottom());
    flip.scale(1, -1);
    return flip.map(path);
}

QPainterPath GearGlyph(const QRectF& b) {
    const QPointF c = b.center();
    const qreal outer = b.width() / 2, inner = outer * 0.72, hole = outer * 0.34;
    QPolygonF teeth;
    const int count = 8;
    // 32 points, 4 per tooth: the second and third of each group lie on the outer radius and the
    // others on the inner one, giving 8 flat-topped teeth. The hole's radius is 34 percent of the
    // outer radius.
    for (int i = 0; i < count * 4; ++i) {
        const qreal angle = (i * 2 * M_PI) / (count * 4);
        const qreal radius = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
        teeth << c + QPointF(radius * qCos(angle), radius * qSin(angle));
    }
    QPainterPath gear;
    gear.addPolygon(teeth);
    gear.closeSubpath();
    QPainterPath centre;
    centre.addEllipse(c, hole, hole);
    return gear.subtracted(centre);
}

QPainterPath PlayGlyph(const QRectF& b) {
    QPainterPath path;
    // The triangle starts 15 percent in from the left edge and points to the middle of the right
    // edge.
    path.moveTo(b.left() + b.width() * 0.15, b.top());
    path.lineTo(b.right(), b.center().y());
    path.lineTo(b.left() + b.width() * 0.15, b.bottom());
    path.closeSubpath();
    return path;
}

QPainterPath PauseGlyph(const QRectF& b) {
    // Two bars, each 32 percent of the width and 8 percent in from its side, leave a 20 percent
    // gap between them.
    const qreal w = b.width() * 0.32;
    return Bar(b.left() + b.width() * 0.08, b.top(), w, b.height())
        .united(Bar(b.right() - b.width() * 0.08 - w, b.top(), w, b.height()));
}

QPainterPath StepGlyph(const QRectF& b, bool forward) {
    const qreal bar = b.width() * 0.2;
    // The triangle is narrowed by 1.4 bar widths, which leaves a gap of 0.4 bar before the bar at
    // the right edge.
    QPainterPath path = PlayGlyph(QRectF(b.left(), b.top(), b.width() - bar * 1.4, b.height()));
    path = path.united(Bar(b.right() - bar, b.top(), bar, b.height()));
    if (forward)
        return path;
    QTransform flip;
    // Mirrors about the vertical centre line, x' = left + right - x, for the backward step.
    flip.translate(b.left() + b.right(), 0);
    flip.scale(-1, 1);
    return flip.map(path);
}

QPainterPath FolderGlyph(const QRectF& b) {
    QPainterPath path;
    // The tab covers the left 45 percent and is twice the tab height, so it overlaps the body;
    // simplified merges the two into one outline.
    const qreal tab = b.height() * 0.25;
    path.addRoundedRect(QRectF(b.left(), b.top() + tab, b.width(), b.height() - tab), 1.5, 1.5);
    path.addRoundedRect(QRectF(b.left(), b.top(), b.width() * 0.45, tab * 2), 1.5, 1.5);
    return path.simplified();
}
