#pragma once

#include "gifpak/GifDrawOption.h"
#include "gifpak/GifLimits.h"
#include "gifpak/GifSubImage.h"
#include "imaging/Bitmap.h"
#include "util/EngineError.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace loopconv {

class TGIFByteStore;
class TGIFIndexCache;

// A loaded GIF: the logical screen, the frames in file order and the animation state of the
// preview player. Loading reads the file's blocks without decompressing pixels; each frame is
// decoded from the file, kept open, when it is first used. Every load failure is an
// EConvertError whose text names the file.
class TGIFImage {
public:
    TGIFImage();

    // Gates AdvanceAnimation; a fresh image animates, the conversion jobs switch it off.
    void SetAnimate(bool on) { FAnimate = on; }
    bool GetAnimate() const { return FAnimate; }
    void SetDrawOptions(TGIFDrawOptions options) { FDrawOptions = options; }
    TGIFDrawOptions GetDrawOptions() const { return FDrawOptions; }
    // Applies to the next load; tests and the fuzz target use a smaller one.
    void SetPixelBudget(const TGIFPixelBudget& budget) { FBudget = budget; }

    // A failed load leaves the image as it was.
    void LoadFromFile(const std::string& fileName);
    void LoadFromMemory(const uint8_t* data, size_t size, const std::string& nameForErrors);

    int Width() const { return FWidth; } // logical screen
    int Height() const { return FHeight; }
    int GetCount() const { return static_cast<int>(FFrames.size()); }
    TGIFSubImage& GetImage(int index) { return FFrames.at(static_cast<size_t>(index)); }
    const TGIFSubImage& GetImage(int index) const { return FFrames.at(static_cast<size_t>(index)); }
    TColor GetBackgroundColorEx() const { return FBackgroundColor; } // black without a table
    // Why the last load stopped before the end of the file (frames after the damage are
    // dropped); empty when the whole file was read.
    const std::string& DecodeWarning() const { return FDecodeWarning; }
    // Called once per frame whose pixel data turns out damaged when it is first drawn: the
    // pixels before the damage are kept, the rest of the frame is left undrawn.
    void
    SetFrameDamageHandler(std::function<void(int frameIndex, const std::string& reason)> handler);

    // Animation for the preview player, driven by the program's timer on the main thread.
    std::function<void(int frameIndex)> OnPaint; // after each frame the animation shows
    std::function<void()> OnLoop;                // on wrapping from the last frame to the first
    int AnimationFrame() const { return FAnimationFrame; }
    // When animating: shows the next frame (on wrapping OnLoop, then OnPaint) and returns its
    // delay in milliseconds; when not animating: does nothing and returns 0.
    int AdvanceAnimation();
    void ResetAnimation() { FAnimationFrame = 0; }

private:
    void Load(std::shared_ptr<const TGIFByteStore> store, const std::string& fileName);

    bool FAnimate = true;
    TGIFDrawOptions FDrawOptions;
    TGIFPixelBudget FBudget;
    int FWidth = 0;
    int FHeight = 0;
    TColor FBackgroundColor = 0;
    std::vector<TGIFSubImage> FFrames;
    std::shared_ptr<TGIFIndexCache> FCache;
    std::function<void(int frameIndex, const std::string& reason)> FDamageHandler;
    std::string FDecodeWarning;
    int FAnimationFrame = 0;
};

} // namespace loopconv
