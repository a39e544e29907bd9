#pragma once

#include "loopconv/Bitmap.h"

#include <cstdint>
#include <vector>

namespace loopconv {

// Baseline JPEG at quality 1..100 (clamped); chroma 4:2:0 below 90, 4:4:4 from 90 on. Alpha
// is ignored. Throws EConvertError for an empty bitmap or a library failure.
std::vector<uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality);

} // namespace loopconv
