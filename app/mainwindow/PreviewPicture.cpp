#include "mainwindow/PreviewPicture.h"

#include <QPainter>

#include <cmath>

namespace loopconv {

TPreviewPicture::TPreviewPicture(QWidget* parent) : QWidget(parent) {
    setObjectName("imgPreview");
}

void TPreviewPicture::SetPicture(std::shared_ptr<const TBitmap> picture) {
    FSource = std::move(picture);
    Rescale();
}

void TPreviewPicture::Clear() {
    SetPicture(nullptr);
}

void TPreviewPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Rescale();
}

void TPreviewPicture::Rescale() {
    const qreal ratio = devicePixelRatioF();
    const int width = static_cast<int>(std::lround(this->width() * ratio));
    const int height = static_cast<int>(std::lround(this->height() * ratio));
    if (!HasPicture() || width <= 0 || height <= 0) {
        FShown = QImage();
    } else {
        // B, G, R, A in memory is what Qt calls ARGB32 on a little-endian machine.
        const QImage source(FSource->Bits(), FSource->Width(), FSource->Height(), FSource->Stride(),
                            QImage::Format_ARGB32);
        // Enlarged twice or more, pixels stay square blocks: small animations are often pixel
        // art, which smoothing would blur.
        const bool blocks = width >= 2 * source.width() && height >= 2 * source.height();
        FShown = source.size() == QSize(width, height)
                     ? source.copy()
                     : source.scaled(width, height, Qt::IgnoreAspectRatio,
                                     blocks ? Qt::FastTransformation : Qt::SmoothTransformation);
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
