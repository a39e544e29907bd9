#pragma once

#include "loopconv/Bitmap.h"
#include "loopconv/ImageSize.h"

#include <cstddef>
#include <cstdint>

namespace loopconv {

// PNG files of every colour type and bit depth, interlaced or not, to B,G,R,A (alpha 255
// where the file has none; 16-bit samples scaled to 8). Errors throw EConvertError with the
// reason only; the caller names the file.
TBitmap DecodePng(const uint8_t* data, size_t size);

// The size from the signature and IHDR (the first 24 bytes suffice).
TImageSize PngImageSize(const uint8_t* data, size_t size);

} // namespace loopconv
