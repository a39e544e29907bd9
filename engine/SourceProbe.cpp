/*
 * Fills a TSourceProbe for a GIF or a still image. A GIF's frames are counted by the same
 * GetBounds(3) and GetBounds(4) test that TGif2Video uses to skip frames, so the count equals the
 * files an image sequence gets.
 */
#include "SourceProbe.h"

#include "gifpak/GifImage.h"
#include "imaging/ImageFile.h"

namespace loopconv {

TSourceProbe ProbeGifSource(const std::string& fileName) {
    TGIFImage gif;
    gif.SetAnimate(false);
    gif.LoadFromFile(fileName);
    TSourceProbe probe;
    probe.Width = gif.Width();
    probe.Height = gif.Height();
    probe.BackgroundColor = gif.GetBackgroundColorEx();
    for (int i = 0; i < gif.GetCount(); ++i)
        if (gif.GetImage(i).GetBounds(3) != 0 && gif.GetImage(i).GetBounds(4) != 0)
            ++probe.FrameCount;
    return probe;
}

TSourceProbe ProbeStillImageSource(const std::string& fileName) {
    const TImageSize size = GPImageSize(fileName);
    // In field order: width, height, background 0 and one frame.
    return {size.Width, size.Height, 0, 1};
}

} // namespace loopconv
