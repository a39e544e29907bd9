/*
 * A widget that paints one pixmap, either scaled over its whole area or at its natural size from
 * the top left. It can also resize itself to match the pixmap.
 */
#include "widgets/SkinImage.h"

#include <QPainter>

namespace loopconv {

TSkinImage::TSkinImage(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void TSkinImage::SetPicture(const QPixmap& picture) {
    FPicture = picture;
    // A null picture never resizes an auto-sized image.
    if (FAutoSize && !picture.isNull())
        resize(PictureSize());
    update();
}

bool TSkinImage::LoadFromFile(const QString& fileName) {
    QPixmap picture;
    if (!picture.load(fileName))
        return false;
    SetPicture(picture);
    return true;
}

void TSkinImage::SetStretch(bool on) {
    FStretch = on;
    update();
}

void TSkinImage::SetAutoSize(bool on) {
    FAutoSize = on;
    // Turning auto-size off keeps the present size.
    if (on && !FPicture.isNull())
        resize(PictureSize());
}

QSize TSkinImage::PictureSize() const {
    if (FPicture.isNull())
        return size();
    // In widget units: a 200x100 pixmap with device pixel ratio 2 gives 100x50.
    return FPicture.deviceIndependentSize().toSize();
}

void TSkinImage::paintEvent(QPaintEvent*) {
    if (FPicture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (FStretch)
        painter.drawPixmap(rect(), FPicture);
    else
        painter.drawPixmap(QPointF(0, 0), FPicture);
}

} // namespace loopconv
