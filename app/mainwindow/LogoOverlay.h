#pragma once

#include "loopconv/ConvertFlags.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace loopconv {

class TAxProj;

// The project's logo settings as one run uses them.
struct TLogoSettings {
    std::string LogoFile;
    uint8_t LogoPosition = 0; // 0 top left, 1 top right, 2 bottom left, 3 bottom right, else centre
    int LogoMarginX = 0;
    int LogoMarginY = 0;
};

// Where an iw x ih logo goes on a W x H frame; the centre ignores the margins.
QPoint LogoPlace(const TLogoSettings& settings, int W, int H, int iw, int ih);

// The logo of one run, drawn onto every frame on the worker thread.
//
// Thread safety: the settings are copied on the main thread when the run starts and never
// change afterwards, so edits in the per-task dialog during a run count for the next run. The
// picture is decoded once, on the first frame, under a once-flag, and only read after that.
// The run's overlay hook holds a shared reference, so the main thread dropping its own
// reference (at the next run's start) never frees a picture a finishing worker still draws.
class TLogoOverlay {
public:
    explicit TLogoOverlay(TLogoSettings settings);

    static std::shared_ptr<const TLogoOverlay> FromProject(const TAxProj& project);
    // The engine's overlay hook for a run: draws through the shared overlay.
    static TCustomDrawGIFProc Hook(std::shared_ptr<const TLogoOverlay> overlay);

    // Worker thread; touches no control. Frame and Count are not used.
    void DrawOverlay(TFrameSurface& surface, int W, int H, int Frame, int Count) const;
    // Draws the logo at its natural size onto the frame's own pixels; an unreadable logo
    // file draws nothing.
    void DrawLogo(TFrameSurface& surface, int W, int H) const;
    // Decodes the logo on first use.
    const QImage& LogoImage() const;
    const TLogoSettings& Settings() const { return FSettings; }

private:
    const TLogoSettings FSettings;
    mutable std::once_flag FDecoded;
    mutable QImage FImage;
};

} // namespace loopconv
