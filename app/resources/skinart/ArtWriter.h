#pragma once

#include <QPainter>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

// Writes each picture twice: name.png at its size and name@2x.png at twice that, painted by
// the same code on a canvas scaled to match, so both densities look alike.
class TArtWriter {
public:
    using TPaint = std::function<void(QPainter&, const QSizeF&)>;

    explicit TArtWriter(QString folder);

    // False when a file could not be written.
    bool Save(const QString& name, QSize size, const TPaint& paint);
    // Paints one picture of `size` and saves each named part of it as a picture of its own.
    bool SaveSlices(QSize size, const TPaint& paint,
                    const std::vector<std::pair<QString, QRect>>& slices);
    bool Ok() const { return FOk; }

private:
    QImage Paint(QSize size, int scale, const TPaint& paint) const;
    bool Write(const QImage& image, const QString& name, int scale);

    QString FFolder;
    bool FOk = true;
};

// Shared drawing helpers.
QColor Rgb(unsigned rgb, int alpha = 255);
QLinearGradient Vertical(qreal top, qreal bottom, const QColor& from, const QColor& to);
QFont ArtFont(qreal pixelSize, bool bold);
