/*
 * Paints the program icon at six sizes and a small folder into the skin writer, and one coloured
 * tag per format name into the format writer. PaintProgramIcon draws on a 64-unit grid scaled to
 * the requested size, so every icon size and the banner share one layout. The format tags come
 * from a fixed table of file name, label and colour.
 */
#include "Glyphs.h"
#include "SkinArt.h"

#include <QtMath>

#include <array>

namespace {

// One picture per name the format list asks for: a coloured tag with the format's short name.
// "psp" is the name the list asks for format 10, which writes M4V files here.
struct TFormatIcon {
    // File is the name the picture is saved under, and Label is the text painted on the tag.
    const char* File;
    const char* Label;
    unsigned Colour;
};

// Entries may share a label and colour: "ipod" and "psp" both show M4V in one blue, and each HD
// entry takes the colour of its base format.
constexpr std::array<TFormatIcon, 23> kFormatIcons{{
    {"avi", "AVI", 0x6a4bd0},   {"flv", "FLV", 0xd2452f},     {"ipod", "M4V", 0x4a86d6},
    {"mkv", "MKV", 0x2d9a68},   {"mov", "MOV", 0x3a74c9},     {"mp4", "MP4", 0xe0861c},
    {"psp", "M4V", 0x4a86d6},   {"wmv", "WMV", 0x1f86c4},     {"mpeg2", "MPG", 0x8a5a2b},
    {"HD MP4", "HD", 0xe0861c}, {"HD MPEG2", "HD", 0x8a5a2b}, {"HD AVI", "HD", 0x6a4bd0},
    {"HD WMV", "HD", 0x1f86c4}, {"HD MOV", "HD", 0x3a74c9},   {"ogg", "OGG", 0x7a8b2a},
    {"aac", "AAC", 0xb0407a},   {"ac3", "AC3", 0x5b5bb5},     {"mp3", "MP3", 0xc23b55},
    {"wav", "WAV", 0x2f8c8c},   {"wma", "WMA", 0x2a6fb0},     {"flac", "FLA", 0x4d7a3a},
    {"ape", "APE", 0x7a4d9a},   {"m4a", "M4A", 0x9a5b2f},
}};

void PaintFormatIcon(QPainter& p, const QSizeF& s, const TFormatIcon& icon) {
    // The tag keeps 1.5 pixels free at the top and bottom, so on a 20 x 16 picture it is 19 x 13.
    const QRectF tag(0.5, 1.5, s.width() - 1, s.height() - 3);
    const QColor colour = Rgb(icon.Colour);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(Vertical(tag.top(), tag.bottom(), colour.lighter(125), colour.darker(110)));
    p.drawRoundedRect(tag, 3, 3);
    p.setPen(Qt::white);
    // setPixelSize replaces the 6.5-point size with exactly 7 pixels, and the semi-condensed
    // stretch fits three letters into the 19-pixel tag.
    QFont font = ArtFont(6.5, true);
    font.setStretch(QFont::SemiCondensed);
    font.setPixelSize(7);
    p.setFont(font);
    p.drawText(tag, Qt::AlignCenter, QString::fromLatin1(icon.Label));
}

void WriteFormatIcons(TArtWriter& art) {
    // The HD icons and the audio ones stay, so every name the format list may ask for exists.
    for (const TFormatIcon& icon : kFormatIcons)
        art.Save(QString::fromLatin1(icon.File), {20, 16},
                 [&icon](QPainter& p, const QSizeF& s) { PaintFormatIcon(p, s, icon); });
}

} // namespace

void PaintProgramIcon(QPainter& p, qreal size) {
    // Everything is laid out on 64 units; for the banner's 56 the unit is 0.875, and the tile
    // spans 1.75 to 54.25.
    const qreal unit = size / 64;
    const QRectF tile(2 * unit, 2 * unit, 60 * unit, 60 * unit);
    QLinearGradient body(tile.topLeft(), tile.bottomRight());
    body.setColorAt(0, Rgb(0x4f8fef));
    body.setColorAt(1, Rgb(0x133a85));
    // The outline pen is at least 1 pixel wide, so the 16-pixel icon keeps a visible edge.
    p.setPen(QPen(Rgb(0x0b2353), qMax(1.0, unit)));
    p.setBrush(body);
    p.drawRoundedRect(tile, 14 * unit, 14 * unit);
    // A loop arrow around a play symbol.
    const QPointF centre = tile.center();
    const qreal radius = 19 * unit;
    QPen ring(Qt::white, 6 * unit, Qt::SolidLine, Qt::RoundCap);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from 3 o'clock. The ring
    // starts at 100 degrees and sweeps 290 to end at 30, leaving the upper-right gap where the
    // arrowhead sits.
    p.drawArc(circle, 100 * 16, 290 * 16);
    const qreal tipAngle = qDegreesToRadians(100.0);
    // The sine is negated because the screen's y axis points down while the angle is measured
    // counter-clockwise.
    const QPointF tip = centre + QPointF(radius * qCos(tipAngle), -radius * qSin(tipAngle));
    QPainterPath head;
    // The head's point lies 9 units right of the arc's start, so the arrow points clockwise into
    // the gap.
    head.moveTo(tip + QPointF(9 * unit, 0));
    head.lineTo(tip + QPointF(-4 * unit, -8 * unit));
    head.lineTo(tip + QPointF(-4 * unit, 8 * unit));
    head.closeSubpath();
    p.fillPath(head, Qt::white);
    p.fillPath(
        PlayGlyph(QRectF(centre.x() - 7 * unit, centre.y() - 9 * unit, 17 * unit, 18 * unit)),
        Rgb(0xffd25a));
}

void WriteIconArt(TArtWriter& skin, TArtWriter& formats) {
    for (const int size : {16, 32, 48, 64, 128, 256})
        skin.Save(QStringLiteral("icon-%1").arg(size), {size, size},
                  [size](QPainter& p, const QSizeF&) { PaintProgramIcon(p, size); });
    skin.Save("folder-16", {16, 16}, [](QPainter& p, const QSizeF&) {
        p.setPen(QPen(Rgb(0x9a6b12), 1));
        p.setBrush(Vertical(2, 14, Rgb(0xffd978), Rgb(0xf0b53a)));
        p.drawPath(FolderGlyph(QRectF(1.5, 2.5, 13, 11)));
    });
    // The format tags go to the second writer, not into the skin folder.
    WriteFormatIcons(formats);
}
