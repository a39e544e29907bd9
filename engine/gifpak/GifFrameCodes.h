#pragma once

#include "imaging/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace loopconv {

class TGIFByteStore;

// Where one frame's LZW data lies in the file; the load walks past it without decoding it.
struct TGIFFrameCodes {
    int Left = 0; // the frame as its image descriptor places it, before clipping
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Interlace = false;
    int64_t Offset = 0; // the code size byte
    int64_t Size = 0;   // through the empty block that ends the data sub-blocks
};

// A frame's palette indices within its on-screen bounds, row-major and de-interlaced.
struct TGIFDecodedFrame {
    std::vector<uint8_t> Indices;
    // Empty when the whole frame decoded. Otherwise why not, and per row of the bounds how
    // many pixels from its left were decoded; the rest were not (and are not to be drawn).
    std::string Damage;
    std::vector<int> RowPixels;

    bool Whole() const { return Damage.empty(); }
    int DecodedInRow(int row, int width) const { return Whole() ? width : RowPixels[row]; }
};

// Decodes the frame's data read from store into frame, for bounds (screen coordinates within
// the frame). Damage never throws: the pixels before it are kept and it is described.
void DecodeGIFFrame(const TGIFByteStore& store, const TGIFFrameCodes& codes, const TRect& bounds,
                    TGIFDecodedFrame& frame);

} // namespace loopconv
