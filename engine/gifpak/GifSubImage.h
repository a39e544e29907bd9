#pragma once

#include "gifpak/GifColorTable.h"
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

// One frame of a GIF. Keeps only its palette indices and a shared colour table; the 32-bit
// bitmap and the mask are made on demand and kept until ReleaseBitmap(). Not thread-safe:
// callers on a worker thread have GetBitmap and Mask run on the main thread.
class TGIFSubImage {
public:
    TGIFSubImage(const TGIFFrameInfo& info, std::vector<uint8_t> indices, TGIFColorTablePtr colors);

    uint16_t GetBounds(int n) const; // 1 left, 2 top, 3 width, 4 height; 0 for other n
    TRect GetBoundsRect() const { return FInfo.Bounds; }
    uint16_t DelayEx() const;   // hundredths; a raw 0 or 1 is reported as GIFDefaultDelay
    uint8_t DisposalEx() const; // 0..3; the undefined values 4..7 are reported as 0

    // GetBounds(3) x GetBounds(4) palette indices, row-major, de-interlaced.
    const uint8_t* Indices() const { return FIndices.data(); }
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
    TGIFColorTablePtr FColors;
    std::unique_ptr<TBitmap> FBitmap;
    std::unique_ptr<TMask> FMask;
};

} // namespace loopconv
