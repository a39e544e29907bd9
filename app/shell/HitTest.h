#pragma once

#include <QPoint>
#include <QSize>
#include <Qt>

namespace loopconv {

// Widths and heights, in pixels, of the zones by which a window is resized.
struct TResizeBorders {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    int TopLeftWidth = 0, TopLeftHeight = 0;
    int BottomLeftWidth = 0, BottomLeftHeight = 0;
    int TopRightWidth = 0, TopRightHeight = 0;
    int BottomRightWidth = 0, BottomRightHeight = 0;
};

// The hit-test codes of the resize zones; htNowhere where no zone applies.
enum class THitZone {
    htNowhere = 0,
    htLeft = 10,
    htRight = 11,
    htTop = 12,
    htTopLeft = 13,
    htTopRight = 14,
    htBottom = 15,
    htBottomLeft = 16,
    htBottomRight = 17,
};

// The zone under a point in client coordinates. Corners are tested before edges, so a point
// in both belongs to the corner; right and bottom sides of each rectangle are outside it.
THitZone ResizeZoneAt(QPoint point, QSize client, const TResizeBorders& borders);
Qt::Edges EdgesOfZone(THitZone zone);
Qt::CursorShape CursorOfZone(THitZone zone);

} // namespace loopconv
