#include "gifpak/GifImage.h"

#include "gifpak/GifDecoder.h"
#include "gifpak/GifSource.h"

#include <algorithm>

namespace loopconv {

TGIFImage::TGIFImage() : FDrawOptions(DefaultGIFDrawOptions()) {}

void TGIFImage::LoadFromFile(const std::string& fileName) {
    TGIFFileSource source(fileName);
    Load(source, fileName);
}

void TGIFImage::LoadFromMemory(const uint8_t* data, size_t size, const std::string& nameForErrors) {
    TGIFMemorySource source(data, size);
    Load(source, nameForErrors);
}

void TGIFImage::Load(TGIFSource& source, const std::string& fileName) {
    TGIFContents contents = DecodeGIF(source, fileName, FBudget);
    FWidth = contents.Width;
    FHeight = contents.Height;
    FBackgroundColor = contents.BackgroundColor;
    FFrames = std::move(contents.Frames);
    FDecodeWarning = std::move(contents.Warning);
    FAnimationFrame = 0;
}

int TGIFImage::AdvanceAnimation() {
    if (!FAnimate || FFrames.empty())
        return 0;
    const bool wraps = FAnimationFrame + 1 >= GetCount();
    FAnimationFrame = wraps ? 0 : FAnimationFrame + 1;
    if (wraps && OnLoop)
        OnLoop();
    if (OnPaint)
        OnPaint(FAnimationFrame);
    const int delayCs =
        std::clamp<int>(FFrames[FAnimationFrame].DelayEx(), GIFMinimumDelay, GIFMaximumDelay);
    return delayCs * GIFDelayExp;
}

} // namespace loopconv
