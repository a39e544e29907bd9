#pragma once

#include "gifpak/GifColorTable.h"
#include "gifpak/GifFrameCodes.h"
#include "gifpak/GifIndexCache.h"
#include "imaging/Bitmap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace loopconv {

// What the decoder learned about one frame besides its pixels.
struct TGIFFrameInfo {
    TRect Bounds;              // on the logical screen, already clipped to it
    int DelayCs = 0;           // as written in the file
    int Disposal = 0;          // as written in the file, 0..7
    int TransparentIndex = -1; // -1: no transparency
};

// One frame of a GIF. Keeps its palette indices, or in a long GIF its LZW codes, and a shared
// colour table; the 32-bit bitmap and the mask are made on demand and kept until
// ReleaseBitmap(). Not thread-safe: callers on a worker thread have GetBitmap and Mask run on
// the main thread.
class TGIFSubImage {
public:
    TGIFSubImage(const TGIFFrameInfo& info, std::vector<uint8_t> indices, TGIFColorTablePtr colors);
    // Keeps codes (already decoded once without damage) and decodes them on use through the
    // cache that all frames of the image share; frameIndex is this frame's place in the file.
    TGIFSubImage(const TGIFFrameInfo& info, TGIFFrameCodes codes, TGIFColorTablePtr colors,
                 std::shared_ptr<TGIFIndexCache> cache, int frameIndex);

    uint16_t GetBounds(int n) const; // 1 left, 2 top, 3 width, 4 height; 0 for other n
    TRect GetBoundsRect() const { return FInfo.Bounds; }
    uint16_t DelayEx() const;   // hundredths; a raw 0 or 1 is reported as GIFDefaultDelay
    uint8_t DisposalEx() const; // 0..3; the undefined values 4..7 are reported as 0

    // GetBounds(3) x GetBounds(4) palette indices, row-major, de-interlaced. For a frame that
    // keeps its codes the pointer is valid only until the next Indices(), GetBitmap() or Mask()
    // on any frame of the same image, and the image's frames are used from one thread at a
    // time; a frame asked for again soon after is not decoded again.
    const uint8_t* Indices() const;
    bool KeepsCodes() const { return FCache != nullptr; }
    const TGIFColorTable& Colors() const { return *FColors; }
    // The index the control block names as transparent, whether or not a pixel uses it.
    int TransparentIndex() const { return FInfo.TransparentIndex; }
    bool Transparent() const { return FInfo.TransparentIndex >= 0; }

    const TBitmap& GetBitmap();
    const TMask* Mask(); // 1 = transparent; null when the frame has no transparency
    void ReleaseBitmap();

private:
    TGIFFrameInfo FInfo;
    std::vector<uint8_t> FIndices;
    std::unique_ptr<const TGIFFrameCodes> FCodes; // with FCache instead of FIndices
    std::shared_ptr<TGIFIndexCache> FCache;
    int FFrameIndex = 0;
    TGIFColorTablePtr FColors;
    std::unique_ptr<TBitmap> FBitmap;
    std::unique_ptr<TMask> FMask;
};

} // namespace loopconv
