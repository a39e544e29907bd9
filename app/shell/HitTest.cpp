/*
 * Classifies a client-area point into one of eight resize zones, then maps a zone to the Qt edges
 * it drags and to the matching cursor shape. ResizeZoneAt rebuilds the zone rectangles from the
 * current client size on each call, so it follows the window as it resizes.
 */
#include "shell/HitTest.h"

#include <QRect>

#include <array>

namespace loopconv {

namespace {

struct TZoneRect {
    QRect Area;
    THitZone Zone;
};

} // namespace

THitZone ResizeZoneAt(QPoint point, QSize client, const TResizeBorders& b) {
    const int w = client.width(), h = client.height();
    // QRect(left, top, width, height) excludes left + width, as the table's right side.
    const std::array<TZoneRect, 8> zones{{
        {{0, 0, b.TopLeftWidth, b.TopLeftHeight}, THitZone::htTopLeft},
        {{w - b.BottomRightWidth, h - b.BottomRightHeight, b.BottomRightWidth, b.BottomRightHeight},
         THitZone::htBottomRight},
        {{0, h - b.BottomLeftHeight, b.BottomLeftWidth, b.BottomLeftHeight},
         THitZone::htBottomLeft},
        {{w - b.TopRightWidth, 0, b.TopRightWidth, b.TopRightHeight}, THitZone::htTopRight},
        {{w - b.Right, 0, b.Right, h}, THitZone::htRight},
        {{0, 0, b.Left, h}, THitZone::htLeft},
        {{0, 0, w, b.Top}, THitZone::htTop},
        {{0, h - b.Bottom, w, b.Bottom}, THitZone::htBottom},
    }};
    // The first match in array order wins. With w = 200, h = 100 and Right = 4, htRight covers x
    // 196 to 199: (199, 50) is htRight and (200, 50) is htNowhere. A border of 0 gives an empty
    // rectangle, so that zone is never hit.
    for (const TZoneRect& zone : zones)
        if (zone.Area.contains(point))
            return zone.Zone;
    return THitZone::htNowhere;
}

// Corners combine two edges. htNowhere, or any value outside the listed cases, yields no edges.
Qt::Edges EdgesOfZone(THitZone zone) {
    switch (zone) {
    case THitZone::htLeft:
        return Qt::LeftEdge;
    case THitZone::htRight:
        return Qt::RightEdge;
    case THitZone::htTop:
        return Qt::TopEdge;
    case THitZone::htBottom:
        return Qt::BottomEdge;
    case THitZone::htTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case THitZone::htTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case THitZone::htBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case THitZone::htBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    case THitZone::htNowhere:
        break;
    }
    return {};
}

// Opposite corners share a cursor: top-left and bottom-right use the falling diagonal, top-right
// and bottom-left the rising one. Anything else gets the arrow.
Qt::CursorShape CursorOfZone(THitZone zone) {
    switch (zone) {
    case THitZone::htLeft:
    case THitZone::htRight:
        return Qt::SizeHorCursor;
    case THitZone::htTop:
    case THitZone::htBottom:
        return Qt::SizeVerCursor;
    case THitZone::htTopLeft:
    case THitZone::htBottomRight:
        return Qt::SizeFDiagCursor;
    case THitZone::htTopRight:
    case THitZone::htBottomLeft:
        return Qt::SizeBDiagCursor;
    case THitZone::htNowhere:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace loopconv
