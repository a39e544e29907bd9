/*
 * Draws the task list's row icons with QPainter in a 16-unit square and packs each one into a
 * QIcon. DrawIcon picks a painting routine by index, and RenderIcon paints it into a transparent
 * pixmap at scales 1 and 2. TaskIcon builds all the icons once, on first use, into a static array
 * and returns them from there.
 */
#include "mainwindow/TaskIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace loopconv {

namespace {

constexpr int kIconSize = 16;

// Outcome icons: a coloured disc with a white sign, in a 16-unit square.
void DrawDisc(QPainter& p, const QColor& colour) {
    // The shade runs from the disc's top edge at y 1 to its bottom at y 15, going from lighter to
    // darker.
    QLinearGradient shade(0, 1, 0, 15);
    shade.setColorAt(0, colour.lighter(125));
    shade.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(140), 0.8));
    p.setBrush(shade);
    p.drawEllipse(QRectF(1, 1, 14, 14));
}

QPen SignPen() {
    return QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawConverting(QPainter& p) {
    DrawDisc(p, QColor(0x2f, 0x7f, 0xe0));
    p.setPen(SignPen());
    p.setBrush(Qt::NoBrush);
    // QPainter angles are in sixteenths of a degree: the arc starts at 60 degrees and sweeps 280,
    // leaving an 80-degree gap where the arrow head sits.
    p.drawArc(QRectF(4.5, 4.5, 7, 7), 60 * 16, 280 * 16);
    // The arrow head at the arc's open end.
    QPainterPath head;
    head.moveTo(9.6, 2.9);
    head.lineTo(12.6, 5.4);
    head.lineTo(8.8, 6.6);
    head.closeSubpath();
    // The head is filled rather than stroked, so the pen is turned off.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(head);
}

void DrawFailed(QPainter& p) {
    DrawDisc(p, QColor(0xd9, 0x3a, 0x2e));
    p.setPen(SignPen());
    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
}

void DrawDone(QPainter& p) {
    DrawDisc(p, QColor(0x2e, 0xa0, 0x4a));
    p.setPen(SignPen());
    p.setBrush(Qt::NoBrush);
    const QPointF tick[] = {{4.6, 8.2}, {7.0, 10.6}, {11.4, 5.6}};
    p.drawPolyline(tick, 3);
}

// A small landscape picture (sky, sun, hill) in a white frame.
void DrawPicture(QPainter& p, const QRectF& frame) {
    p.setPen(QPen(QColor(0x6b, 0x77, 0x88), 0.9));
    p.setBrush(Qt::white);
    p.drawRoundedRect(frame, 1.2, 1.2);
    // The 1.4 inset keeps the sky, the sun and the hill inside the frame's 0.9 pen.
    const QRectF inner = frame.adjusted(1.4, 1.4, -1.4, -1.4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xbf, 0xdd, 0xf7));
    p.drawRect(inner);
    p.setBrush(QColor(0xf5, 0xb7, 0x2a));
    p.drawEllipse(QPointF(inner.right() - 2.2, inner.top() + 2.0), 1.3, 1.3);
    QPainterPath hill;
    hill.moveTo(inner.left(), inner.bottom());
    hill.lineTo(inner.left() + inner.width() * 0.38, inner.top() + inner.height() * 0.4);
    hill.lineTo(inner.left() + inner.width() * 0.62, inner.top() + inner.height() * 0.7);
    hill.lineTo(inner.left() + inner.width() * 0.78, inner.top() + inner.height() * 0.55);
    hill.lineTo(inner.right(), inner.bottom());
    hill.closeSubpath();
    p.setBrush(QColor(0x3f, 0x9a, 0x4f));
    p.drawPath(hill);
}

// A still image: the picture with a coloured tag in its lower right corner naming the kind.
void DrawStill(QPainter& p, const QColor& tag) {
    DrawPicture(p, QRectF(1.5, 2.5, 13, 11));
    p.setPen(QPen(tag.darker(130), 0.7));
    p.setBrush(tag);
    p.drawRoundedRect(QRectF(9.5, 9.5, 6, 6), 1.2, 1.2);
}

// A GIF: two pictures stacked, the animation's frames, with a film edge on the front one.
void DrawGif(QPainter& p) {
    // The back picture is drawn faded, and opacity is reset before the front picture so that one
    // stays solid.
    p.setOpacity(0.75);
    DrawPicture(p, QRectF(4.5, 1.5, 11, 9));
    p.setOpacity(1);
    DrawPicture(p, QRectF(0.5, 5.5, 11, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6a, 0x3d, 0xb8));
    p.drawRect(QRectF(0.5, 12.5, 11, 2.5));
    p.setBrush(Qt::white);
    // The holes fall at x 1.6, 4.0, 6.4 and 8.8, which gives four along the film edge.
    for (double x = 1.6; x < 11; x += 2.4)
        p.drawRect(QRectF(x, 13.3, 1.1, 0.9));
}

void DrawIcon(QPainter& p, int index) {
    switch (index) {
    case tiConverting:
        return DrawConverting(p);
    case tiFailed:
        return DrawFailed(p);
    case tiDone:
        return DrawDone(p);
    case tiGif:
        return DrawGif(p);
    case tiBmp:
        return DrawStill(p, QColor(0x3b, 0x82, 0xd6));
    case tiJpeg:
        return DrawStill(p, QColor(0xe8, 0x7d, 0x22));
    case tiPng:
        return DrawStill(p, QColor(0x2f, 0xa8, 0x8c));
    // An index with no drawing leaves the pixmap fully transparent.
    default:
        return;
    }
}

QPixmap RenderIcon(int index, int scale) {
    QPixmap pixmap(kIconSize * scale, kIconSize * scale);
    // Filling first gives a transparent background, because a new QPixmap's contents are
    // undefined.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling the painter lets every drawing routine keep its 16-unit coordinates; scale 2 yields
    // a 32 x 32 pixmap.
    p.scale(scale, scale);
    DrawIcon(p, index);
    return pixmap;
}

QIcon MakeIcon(int index) {
    QIcon icon;
    for (int scale : {1, 2})
        icon.addPixmap(RenderIcon(index, scale));
    return icon;
}

} // namespace

QIcon TaskIcon(int index) {
    // An index out of range, such as the -1 of an unknown file kind, returns a null icon before
    // the array is touched.
    if (index < 0 || index >= kTaskIconCount)
        return {};
    // Built once, on the first call with a valid index; C++ runs a function-local static's
    // initialiser only once.
    static const std::array<QIcon, kTaskIconCount> icons = [] {
        std::array<QIcon, kTaskIconCount> all;
        for (int i = 0; i < kTaskIconCount; ++i)
            all[static_cast<size_t>(i)] = MakeIcon(i);
        return all;
    }();
    return icons[static_cast<size_t>(index)];
}

} // namespace loopconv
