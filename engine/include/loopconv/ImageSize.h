#pragma once

#include "loopconv/Export.h"
#include <cstdint>

namespace loopconv {

struct TImageSize {
    int Width;
    int Height;
};

// Decoded pictures are refused above these before anything is allocated: 65535 a side is the
// largest a JPEG can declare, and 100 million pixels (400 MB as B,G,R,A) is far beyond any
// source the program shows while keeping a damaged or hostile header from exhausting memory.
inline constexpr int64_t kMaxImageSide = 65535;
inline constexpr int64_t kMaxImagePixels = 100'000'000;

// Throws EConvertError (without a file name; callers add it) when the size is empty or above
// the budget.
LOOPCONV_API void CheckPixelBudget(int64_t width, int64_t height);

} // namespace loopconv
