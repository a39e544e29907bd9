#pragma once

#include "loopconv/Bitmap.h"
#include "loopconv/ImageSize.h"

#include <cstddef>
#include <cstdint>

namespace loopconv {

// BMP files: 1/4/8-bit with a palette, 16-bit, 24-bit, 32-bit, BI_RGB and BI_BITFIELDS,
// bottom-up and top-down; the alpha is 255 unless bit masks declare an alpha channel.
// Errors throw EConvertError with the reason only; the caller names the file.
TBitmap DecodeBmp(const uint8_t* data, size_t size);

// The size from the headers alone (the first 14 + info header bytes suffice).
TImageSize BmpImageSize(const uint8_t* data, size_t size);

} // namespace loopconv
