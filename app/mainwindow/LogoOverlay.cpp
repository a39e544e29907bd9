/*
 * Places and draws one run's logo onto video frames. FromProject copies the project's logo fields
 * into an immutable overlay. Hook wraps a shared pointer to it in the engine's per-frame callback.
 * On each frame the callback decodes the picture once through LogoImage, then paints it onto a
 * QImage that wraps the frame's own pixel buffer, at the point LogoPlace picks.
 */
#include "mainwindow/LogoOverlay.h"

#include "project/AxProj.h"

#include <QPainter>

#include <bit>
#include <utility>

namespace loopconv {

// On a 640 x 480 frame with a 100 x 50 logo and margins 10 and 5, position 3 gives (640-10-100,
// 480-5-50) = (530, 425), and any value above 3 gives (270, 215). Results are not clamped, so a
// logo wider than the frame gets a negative x.
QPoint LogoPlace(const TLogoSettings& settings, int W, int H, int iw, int ih) {
    const int mx = settings.LogoMarginX, my = settings.LogoMarginY;
    switch (settings.LogoPosition) {
    case 0:
        return {mx, my};
    case 1:
        return {W - mx - iw, my};
    case 2:
        return {mx, H - my - ih};
    case 3:
        return {W - mx - iw, H - my - ih};
    default:
        return {(W - iw) / 2, (H - ih) / 2};
    }
}

TLogoOverlay::TLogoOverlay(TLogoSettings settings) : FSettings(std::move(settings)) {}

std::shared_ptr<const TLogoOverlay> TLogoOverlay::FromProject(const TAxProj& project) {
    return std::make_shared<const TLogoOverlay>(TLogoSettings{
        project.LogoFile, project.LogoPosition, project.LogoMarginX, project.LogoMarginY});
}

TCustomDrawGIFProc TLogoOverlay::Hook(std::shared_ptr<const TLogoOverlay> overlay) {
    return
        [overlay = std::move(overlay)](TFrameSurface& surface, int W, int H, int Frame, int Count) {
            overlay->DrawOverlay(surface, W, H, Frame, Count);
        };
}

const QImage& TLogoOverlay::LogoImage() const {
    // If the file cannot be read, FImage stays null and call_once does not run the lambda again,
    // so a bad file is not re-read on every frame.
    std::call_once(FDecoded, [this] {
        QImage image(QString::fromStdString(FSettings.LogoFile));
        // Premultiplied is the format the painter blends fastest.
        if (!image.isNull())
            FImage = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    });
    return FImage;
}

void TLogoOverlay::DrawOverlay(TFrameSurface& surface, int W, int H, int, int) const {
    DrawLogo(surface, W, H);
}

void TLogoOverlay::DrawLogo(TFrameSurface& surface, int W, int H) const {
    const QImage& logo = LogoImage();
    if (logo.isNull() || !surface.Bits || surface.Width <= 0 || surface.Height <= 0)
        return;
    // B,G,R,A bytes are Qt's 32-bit formats on a little-endian machine; the frame is painted in
    // place.
    static_assert(std::endian::native == std::endian::little);
    // This QImage works directly on surface.Bits with the surface's stride, so the painter writes
    // into the frame. HasAlpha picks non-premultiplied ARGB32 over RGB32.
    QImage frame(surface.Bits, surface.Width, surface.Height, surface.Stride,
                 surface.HasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QPainter painter(&frame);
    // The logo is drawn unscaled; parts outside the frame are clipped by the painter.
    painter.drawImage(LogoPlace(FSettings, W, H, logo.width(), logo.height()), logo);
}

} // namespace loopconv
