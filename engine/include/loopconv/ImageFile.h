#pragma once

#include "loopconv/Bitmap.h"
#include "loopconv/Export.h"
#include "loopconv/GPImageType.h"
#include "loopconv/ImageSize.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace loopconv {

// The file bytes of the bitmap as BMP, JPEG (at quality) or PNG with the bitmap's own alpha.
LOOPCONV_API std::vector<uint8_t> EncodeImage(const TBitmap& bitmap, TGPImageType type,
                                              int quality);

// Writes the bitmap as BMP/JPEG/PNG (PNG keeps the bitmap's alpha) at quality (JPEG only),
// through a temporary file, so a failure never leaves a half-written file. replace false keeps
// an existing file (the save fails). Throws EConvertError naming the file.
LOOPCONV_API void SaveGPImage(const TBitmap& bitmap, const std::string& fileName, TGPImageType type,
                              int quality, bool replace = true);

// A BMP, JPEG or PNG picture chosen by content, with its alpha (255 where it has none).
// Pictures above the pixel budget (ImageSize.h) are refused before any allocation.
LOOPCONV_API TBitmap DecodeImage(const uint8_t* data,
                                 size_t size); // EConvertError with the reason only
LOOPCONV_API TBitmap LoadImageFile(const std::string& fileName); // EConvertError naming the file

// The picture size from its headers, without decoding the pixels; the same budget applies.
LOOPCONV_API TImageSize GPImageSize(const std::string& fileName); // EConvertError naming the file

} // namespace loopconv
