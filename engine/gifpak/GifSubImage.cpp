/*
 * Answers a GIF frame's geometry, timing and disposal from the info recorded at load, and builds
 * its pixels lazily. Decoded() asks the image's shared index cache for this frame, GetBitmap()
 * maps those indices through the colour table into 4-byte pixels, and Mask() marks transparent or
 * undecoded pixels. Both built images are kept until ReleaseBitmap().
 */
#include "gifpak/GifSubImage.h"

#include "gifpak/GifLimits.h"

#include <cstring>
#include <utility>

namespace loopconv {

TGIFSubImage::TGIFSubImage(const TGIFFrameInfo& info, const TGIFFrameCodes& codes,
                           TGIFColorTablePtr colors, std::shared_ptr<TGIFIndexCache> cache,
                           int frameIndex)
    : FInfo(info), FCodes(codes), FCache(std::move(cache)), FFrameIndex(frameIndex),
      FColors(std::move(colors)) {}

const TGIFDecodedFrame& TGIFSubImage::Decoded() const {
    return FCache->Get(FFrameIndex, FCodes, FInfo.Bounds);
}

uint16_t TGIFSubImage::GetBounds(int n) const {
    const TRect& r = FInfo.Declared;
    switch (n) {
    case 1:
        return static_cast<uint16_t>(r.Left);
    case 2:
        return static_cast<uint16_t>(r.Top);
    case 3:
        return static_cast<uint16_t>(r.Width());
    case 4:
        return static_cast<uint16_t>(r.Height());
    default:
        return 0;
    }
}

uint16_t TGIFSubImage::DelayEx() const {
    // Example: a stored delay of 0 or 1 becomes GIFDefaultDelay, and a delay of 5 stays 5.
    const int delay = FInfo.DelayCs <= 1 ? GIFDefaultDelay : FInfo.DelayCs;
    return static_cast<uint16_t>(delay);
}

uint8_t TGIFSubImage::DisposalEx() const {
    return FInfo.Disposal >= 0 && FInfo.Disposal <= 3 ? static_cast<uint8_t>(FInfo.Disposal) : 0;
}

const TBitmap& TGIFSubImage::GetBitmap() {
    if (FBitmap)
        return *FBitmap;
    const int width = FInfo.Bounds.Width(), height = FInfo.Bounds.Height();
    auto bitmap = std::make_unique<TBitmap>(width, height);
    const TGIFColorTable& colors = *FColors;
    const uint8_t* index = Indices();
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap->ScanLine(y);
        // Indices lie row after row at the frame's width, so one pointer walks them all, and four
        // bytes are copied from each colour table entry.
        for (int x = 0; x < width; ++x, ++index)
            std::memcpy(row + x * 4, &colors[*index], 4);
    }
    FBitmap = std::move(bitmap);
    return *FBitmap;
}

const TMask* TGIFSubImage::Mask() {
    if (FMask)
        return FMask.get();
    const TGIFDecodedFrame& frame = Decoded();
    if (!Transparent() && frame.Whole())
        return nullptr;
    const int width = FInfo.Bounds.Width(), height = FInfo.Bounds.Height();
    auto mask = std::make_unique<TMask>(width, height, 0);
    const uint8_t* index = frame.Indices.data();
    for (int y = 0; y < height; ++y, index += width) {
        uint8_t* row = mask->ScanLine(y);
        const int decoded = frame.DecodedInRow(y, width);
        for (int x = 0; x < width; ++x)
            row[x] = x >= decoded || index[x] == FInfo.TransparentIndex ? 1 : 0;
    }
    FMask = std::move(mask);
    return FMask.get();
}

void TGIFSubImage::ReleaseBitmap() {
    FBitmap.reset();
    FMask.reset();
}

} // namespace loopconv
