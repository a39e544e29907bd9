#pragma once

#include "imaging/Bitmap.h"

#include <cstdint>
#include <vector>

namespace loopconv {

// RGBA when a mask is given (mask 1 -> alpha 0, else 255), RGB without one.
// Throws EConvertError for an empty bitmap or a library failure.
std::vector<uint8_t> EncodePng(const TBitmap& bitmap, const TMask* mask);
// RGBA with the bitmap's own alpha.
std::vector<uint8_t> EncodePngWithAlpha(const TBitmap& bitmap);

} // namespace loopconv
