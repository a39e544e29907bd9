#pragma once

#include "gifpak/GifColorTable.h"
#include "gifpak/GifFrameCodes.h"
#include "gifpak/GifIndexCache.h"
#include "imaging/Bitmap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace loopconv {

// What the load learned about one frame besides its pixels.
struct TGIFFrameInfo {
    TRect Declared;            // as the image descriptor places it
    TRect Bounds;              // the part of it on the logical screen; may be empty
    int DelayCs = 0;           // as written in the file
    int Disposal = 0;          // as written in the file, 0..7
    int TransparentIndex = -1; // -1: no transparency
};

// One frame of a GIF. Keeps where its LZW data lies and a shared colour table; its pixels are
// decoded from the file when first used (through the cache all frames of the image share), and
// the 32-bit bitmap and the mask are made on demand and kept until ReleaseBitmap(). Not
// thread-safe: the frames of an image are used from one thread at a time.
class TGIFSubImage {
public:
    // frameIndex is this frame's place in the file.
    TGIFSubImage(const TGIFFrameInfo& info, const TGIFFrameCodes& codes, TGIFColorTablePtr colors,
                 std::shared_ptr<TGIFIndexCache> cache, int frameIndex);

    // As declared (1 left, 2 top, 3 width, 4 height; 0 for other n): a frame partly or wholly
    // off the screen keeps its size, and only a width or height of 0 marks a frame never shown.
    uint16_t GetBounds(int n) const;
    TRect GetBoundsRect() const { return FInfo.Declared; }
    // What of the frame lies on the logical screen: what is drawn, decoded and disposed of.
    TRect ScreenRect() const { return FInfo.Bounds; }
    uint16_t DelayEx() const;   // hundredths; a raw 0 or 1 is reported as GIFDefaultDelay
    uint8_t DisposalEx() const; // 0..3; the undefined values 4..7 are reported as 0

    // The pixels within ScreenRect(). Valid only until the next Decoded(), Indices(),
    // GetBitmap() or Mask() on any frame of the same image; a frame asked for again soon after
    // is not decoded again. Damaged data is reported once through the image's handler.
    const TGIFDecodedFrame& Decoded() const;
    const uint8_t* Indices() const { return Decoded().Indices.data(); }
    const TGIFColorTable& Colors() const { return *FColors; }
    // The index the control block names as transparent, whether or not a pixel uses it.
    int TransparentIndex() const { return FInfo.TransparentIndex; }
    bool Transparent() const { return FInfo.TransparentIndex >= 0; }

    // Both at ScreenRect() size.
    const TBitmap& GetBitmap();
    // 1 = transparent, also where damaged data left pixels undecoded; null when the frame has
    // neither transparency nor damage.
    const TMask* Mask();
    void ReleaseBitmap();

private:
    TGIFFrameInfo FInfo;
    TGIFFrameCodes FCodes;
    std::shared_ptr<TGIFIndexCache> FCache;
    int FFrameIndex = 0;
    TGIFColorTablePtr FColors;
    std::unique_ptr<TBitmap> FBitmap;
    std::unique_ptr<TMask> FMask;
};

} // namespace loopconv
