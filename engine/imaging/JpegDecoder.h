#pragma once

#include "loopconv/Bitmap.h"
#include "loopconv/ImageSize.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace loopconv {

// Baseline and progressive JPEG, colour, greyscale and CMYK, to B,G,R,A with alpha 255.
// A file that ends before the picture does is an error. Errors throw EConvertError with the
// reason only; the caller names the file.
TBitmap DecodeJpeg(const uint8_t* data, size_t size);

// The size from the headers, reading the file only up to the first scan.
TImageSize JpegImageSize(std::FILE* file);

} // namespace loopconv
