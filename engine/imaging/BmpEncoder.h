#pragma once

#include "loopconv/Bitmap.h"

#include <cstdint>
#include <vector>

namespace loopconv {

// A 24-bit bottom-up BI_RGB file (alpha dropped). Throws EConvertError for an empty bitmap.
std::vector<uint8_t> EncodeBmp(const TBitmap& bitmap);

} // namespace loopconv
