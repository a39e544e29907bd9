/*
 * Shows a picture stretched over the widget's size in device pixels. Setting, clearing or resizing
 * calls Rescale, which stretches the source into FScaled and wraps FScaled's pixels in FShown
 * without copying; paintEvent only draws FShown.
 */
#include "mainwindow/PreviewPicture.h"

#include "imaging/BitmapStretch.h"

#include <QPainter>

#include <cmath>

namespace loopconv {

TPreviewPicture::TPreviewPicture(QWidget* parent) : QWidget(parent) {
    setObjectName("imgPreview");
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TPreviewPicture::SetPicture(const TBitmap& picture) {
    FSource = picture;
    Rescale();
}

void TPreviewPicture::SetPicture(TBitmap&& picture) {
    FSource = std::move(picture);
    Rescale();
}

void TPreviewPicture::Clear() {
    FSource = TBitmap();
    Rescale();
}

void TPreviewPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Rescale();
}

void TPreviewPicture::Rescale() {
    const qreal ratio = devicePixelRatioF();
    // A width of 200 at a device pixel ratio of 1.5 gives 300 device pixels.
    const int width = static_cast<int>(std::lround(this->width() * ratio));
    const int height = static_cast<int>(std::lround(this->height() * ratio));
    if (FSource.Empty() || width <= 0 || height <= 0) {
        // Both are reset together, so FShown never points into a freed FScaled buffer.
        FShown = QImage();
        FScaled = TBitmap();
    } else {
        FScaled.SetSize(width, height);
        StretchBitmap(FSource, FScaled);
        // B, G, R, A in memory is what Qt calls ARGB32 on a little-endian machine.
        FShown = QImage(FScaled.Bits(), width, height, FScaled.Stride(), QImage::Format_ARGB32);
        // With the ratio set, the painter draws the image at the widget's logical size.
        FShown.setDevicePixelRatio(ratio);
    }
    update();
}

void TPreviewPicture::paintEvent(QPaintEvent*) {
    if (FShown.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), FShown);
}

} // namespace loopconv
