/*
 * Paints the main window and the dialog at one sample size and hands each picture to SaveSlices
 * with named rectangles to cut out: four corners, and 1-pixel-wide or 1-pixel-high edge strips
 * meant to be stretched. The slice rectangles depend on the band heights the painters use, 72 and
 * 121 for the main window and 32 for the dialog. The task list's five frame pieces are all the
 * same 4 x 4 picture.
 */
#include "SkinArt.h"

#include <QPainterPath>

namespace {

// The main window: deep blue, a lighter title and toolbar band, a darker panel band at the
// bottom, a fine outline along the rounded edge (corner 48, as the window's outline).
void PaintMainFrame(QPainter& p, const QSizeF& size) {
    const QRectF body(0, 0, size.width(), size.height());
    QPainterPath outline;
    // Insetting by half a pixel keeps the 1-pixel outline stroke crisp; the corner radius is 24.
    outline.addRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 24, 24);
    p.fillPath(outline, Rgb(0x103168));
    p.save();
    // Clipping to the rounded outline lets the straight title and bottom bands follow the corners.
    p.setClipPath(outline);
    p.fillRect(QRectF(0, 0, size.width(), 72), Vertical(0, 72, Rgb(0x2f62b3), Rgb(0x15397a)));
    // A faint hairline 26 pixels down inside the title band.
    p.fillRect(QRectF(0, 26, size.width(), 1), Rgb(0xffffff, 28));
    // The bottom band is 121 pixels high, the same height as the main-bottom slices cut at h -
    // 121.
    const qreal bottomTop = size.height() - 121;
    p.fillRect(QRectF(0, bottomTop, size.width(), 121),
               Vertical(bottomTop, size.height(), Rgb(0x143a78), Rgb(0x0c2656)));
    p.fillRect(QRectF(0, bottomTop, size.width(), 1), Rgb(0x3f6cb8, 160));
    p.restore();
    p.setPen(QPen(Rgb(0x6f97dc, 150), 1));
    p.drawPath(outline);
    // A darker second outline one pixel further in, with radius 23, doubles the edge.
    QPainterPath inner;
    inner.addRoundedRect(body.adjusted(1.5, 1.5, -1.5, -1.5), 23, 23);
    p.setPen(QPen(Rgb(0x06183a, 120), 1));
    p.drawPath(inner);
}

// The dialog frame: white, a soft pale title strip with a hairline under it, a blue outline
// along the rounded edge (corner 37).
void PaintDialogFrame(QPainter& p, const QSizeF& size) {
    const QRectF body(0, 0, size.width(), size.height());
    QPainterPath outline;
    outline.addRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 18.5, 18.5);
    p.fillPath(outline, Qt::white);
    p.save();
    p.setClipPath(outline);
    p.fillRect(QRectF(0, 0, size.width(), 32), Vertical(0, 32, Rgb(0xf8faff), Rgb(0xdfe8f7)));
    p.fillRect(QRectF(0, 31, size.width(), 1), Rgb(0xbccbe6));
    p.restore();
    p.setPen(QPen(Rgb(0x4d6fa8), 1));
    p.drawPath(outline);
}

// The thin frame around the task list.
void PaintListFrame(QPainter& p, const QSizeF& size) {
    p.fillRect(QRectF(QPointF(0, 0), size), Rgb(0x3c69b2));
    p.fillRect(QRectF(0, 0, size.width(), 1), Rgb(0x6f97dc));
}

} // namespace

void WriteFrameArt(TArtWriter& art) {
    // The corner slices are 48 wide and as tall as the bands. The side strips are 14 and 10 wide
    // and taken at y 200, which lies between the title band ending at 72 and the bottom band
    // starting at 359.
    const int w = 880, h = 480;
    art.SaveSlices({w, h}, PaintMainFrame,
                   {{"main-topleft", {0, 0, 48, 72}},
                    {"main-top", {w / 2, 0, 1, 72}},
                    {"main-topright", {w - 48, 0, 48, 72}},
                    {"main-left", {0, 200, 14, 1}},
                    {"main-right", {w - 10, 200, 10, 1}},
                    {"main-bottomleft", {0, h - 121, 48, 121}},
                    {"main-bottom", {w / 2, h - 121, 1, 121}},
                    {"main-bottomright", {w - 48, h - 121, 48, 121}}});
    const int dw = 200, dh = 150;
    // The dialog's slices do not match each other: the top corners are 34 high but the top strip
    // only 32, and the bottom strip is 12 high while the bottom corners are 24. The left and right
    // edges are 11 wide and taken at y 80.
    art.SaveSlices({dw, dh}, PaintDialogFrame,
                   {{"dialog-topleft", {0, 0, 23, 34}},
                    {"dialog-top", {dw / 2, 0, 1, 32}},
                    {"dialog-topright", {dw - 24, 0, 24, 34}},
                    {"dialog-left", {0, 80, 11, 1}},
                    {"dialog-right", {dw - 11, 80, 11, 1}},
                    {"dialog-bottomleft", {0, dh - 24, 23, 24}},
                    {"dialog-bottom", {dw / 2, dh - 12, 1, 12}},
                    {"dialog-bottomright", {dw - 22, dh - 24, 22, 24}}});
    // All five list pieces are saved from the same painter, so each is a blue square with a
    // lighter top row.
    for (const char* piece :
         {"list-top", "list-topright", "list-right", "list-bottomright", "list-bottom"})
        art.Save(piece, {4, 4}, PaintListFrame);
}
