/*
 * Loads a GIF from a file or memory store and steps the preview animation. Both loaders go through
 * Load, which decodes into a local before touching any field, so a throw leaves the previous image
 * intact.
 */
#include "gifpak/GifImage.h"

#include "gifpak/GifDecoder.h"
#include "gifpak/GifSource.h"

#include <algorithm>

namespace loopconv {

TGIFImage::TGIFImage() : FDrawOptions(DefaultGIFDrawOptions()) {}

void TGIFImage::LoadFromFile(const std::string& fileName) {
    Load(std::make_shared<TGIFFileStore>(fileName), fileName);
}

void TGIFImage::LoadFromMemory(const uint8_t* data, size_t size, const std::string& nameForErrors) {
    Load(std::make_shared<TGIFMemoryStore>(data, size), nameForErrors);
}

void TGIFImage::SetFrameDamageHandler(
    std::function<void(int frameIndex, const std::string& reason)> handler) {
    FDamageHandler = std::move(handler);
    if (FCache)
        FCache->SetDamageHandler(FDamageHandler);
}

void TGIFImage::Load(std::shared_ptr<const TGIFByteStore> store, const std::string& fileName) {
    TGIFContents contents = DecodeGIF(std::move(store), fileName, FBudget);
    FWidth = contents.Width;
    FHeight = contents.Height;
    FBackgroundColor = contents.BackgroundColor;
    FFrames = std::move(contents.Frames);
    FCache = std::move(contents.Cache);
    FCache->SetDamageHandler(FDamageHandler);
    FDecodeWarning = std::move(contents.Warning);
    FAnimationFrame = 0;
}

int TGIFImage::AdvanceAnimation() {
    if (!FAnimate || FFrames.empty())
        return 0;
    // With 3 frames, leaving frame 2 wraps to 0 and calls OnLoop before OnPaint.
    const bool wraps = FAnimationFrame + 1 >= GetCount();
    FAnimationFrame = wraps ? 0 : FAnimationFrame + 1;
    if (wraps && OnLoop)
        OnLoop();
    if (OnPaint)
        OnPaint(FAnimationFrame);
    // A delay of 0 becomes 2 hundredths, which is 20 milliseconds.
    const int delayCs =
        std::clamp<int>(FFrames[FAnimationFrame].DelayEx(), GIFMinimumDelay, GIFMaximumDelay);
    return delayCs * GIFDelayExp;
}

} // namespace loopconv
