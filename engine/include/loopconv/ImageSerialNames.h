#pragma once

#include "loopconv/Export.h"
#include <cstdint>
#include <string>

namespace loopconv {

// ".bmp" for 0, ".png" for 2, ".jpg" for anything else.
LOOPCONV_API std::string ImageSerialExtension(uint8_t imageFormat);
// Digits of the frame numbers of a sequence of frameCount files: 9 -> 1, 10 -> 2, 100 -> 3.
LOOPCONV_API int ImageSerialDigits(int frameCount);
// An existing file of a sequence named so (folder + prefix + any digits + extension), whatever
// its digit count; empty when there is none.
LOOPCONV_API std::string FindImageSerialFile(const std::string& folder, const std::string& prefix,
                                             const std::string& extension);
// folder + prefix + number zero-padded to digits + extension.
LOOPCONV_API std::string ImageSerialFileName(const std::string& folder, const std::string& prefix,
                                             int number, int digits, const std::string& extension);

} // namespace loopconv
