/*
 * Renders skin pictures with QPainter and saves each one as PNG at scale 1 and at scale 2. Paint
 * draws into a transparent ARGB image whose painter is scaled, so the callback always works in 1x
 * units. Write saves a rendered image and clears FOk on failure. Save and SaveSlices run this for
 * every scale in kScales.
 */
#include "ArtWriter.h"

#include <QDir>
#include <QImage>

#include <iostream>

namespace {

constexpr int kScales[] = {1, 2};

} // namespace

TArtWriter::TArtWriter(QString folder) : FFolder(std::move(folder)) {
    QDir().mkpath(FFolder);
}

QImage TArtWriter::Paint(QSize size, int scale, const TPaint& paint) const {
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared to transparent before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The scale lets the callback draw in 1x units: a line at x = 10 lands at x = 20 in the 2x
    // image.
    painter.scale(scale, scale);
    paint(painter, QSizeF(size));
    return image;
}

bool TArtWriter::Write(const QImage& image, const QString& name, int scale) {
    const QString file = FFolder + '/' + name + (scale == 1 ? ".png" : "@2x.png");
    // A failure is reported on stderr and kept in FOk; later successful writes do not reset it.
    if (image.save(file))
        return true;
    std::cerr << "skinart: cannot write " << file.toStdString() << '\n';
    FOk = false;
    return false;
}

bool TArtWriter::Save(const QString& name, QSize size, const TPaint& paint) {
    bool ok = true;
    for (const int scale : kScales)
        ok = Write(Paint(size, scale, paint), name, scale) && ok;
    return ok;
}

bool TArtWriter::SaveSlices(QSize size, const TPaint& paint,
                            const std::vector<std::pair<QString, QRect>>& slices) {
    bool ok = true;
    for (const int scale : kScales) {
        // The whole picture is painted once per scale, and each slice rectangle is scaled by the
        // same factor: a slice at (10, 0, 20 x 20) is cut from (20, 0, 40 x 40) in the 2x image.
        const QImage whole = Paint(size, scale, paint);
        for (const auto& [name, part] : slices) {
            const QRect scaled(part.topLeft() * scale, part.size() * scale);
            ok = Write(whole.copy(scaled), name, scale) && ok;
        }
    }
    return ok;
}

QColor Rgb(unsigned rgb, int alpha) {
    // Only the low 24 bits are kept and alpha is set separately: Rgb(0x336699, 128) is that colour
    // at half opacity.
    QColor colour(QRgb(rgb & 0xFFFFFF));
    colour.setAlpha(alpha);
    return colour;
}

QLinearGradient Vertical(qreal top, qreal bottom, const QColor& from, const QColor& to) {
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

QFont ArtFont(qreal pixelSize, bool bold) {
    QFont font(QStringLiteral("Arial"));
    // Pixel sizes are whole numbers, so 11.5 becomes 12.
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    return font;
}
