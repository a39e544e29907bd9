#pragma once

#include "loopconv/Bitmap.h"

#include <cstdint>
#include <vector>

namespace loopconv {

// A picture of at most 256 colours (B,G,R with the alpha below) is written indexed: a
// palette with tRNS, 1, 2, 4 or 8 bits per pixel, every fully transparent pixel as
// transparent black. Others are RGBA when a mask is given, RGB without one.
// Throws EConvertError for an empty bitmap or a library failure.
std::vector<uint8_t> EncodePng(const TBitmap& bitmap, const TMask* mask); // mask 1 -> alpha 0
// The same with the bitmap's own alpha (RGBA when not indexed).
std::vector<uint8_t> EncodePngWithAlpha(const TBitmap& bitmap);

} // namespace loopconv
