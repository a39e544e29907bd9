#pragma once

#include "imaging/Bitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace loopconv {

// One frame's LZW data copied from the file undecoded, so that frames can be decoded on
// separate threads after the records have been walked.
struct TGIFFrameCodes {
    int Left = 0; // the frame as its image descriptor places it, before clipping
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Interlace = false;
    // The code size byte and the data sub-blocks as the file holds them, with the empty block
    // that ends them; without it when the file ended inside them, so that decoding meets the
    // same end of data at the same place as decoding from the file would.
    std::vector<uint8_t> Bytes;
};

// Decodes codes (of a frame at least 1 x 1) into the palette indices inside bounds (screen
// coordinates, within the frame), row-major and de-interlaced. Returns giflib's reason when
// the data is damaged; decoding goes exactly as it would have gone reading the file.
std::optional<std::string> DecodeGIFFrameCodes(const TGIFFrameCodes& codes, const TRect& bounds,
                                               std::vector<uint8_t>& indices);

} // namespace loopconv
