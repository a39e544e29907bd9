#pragma once

#include <cstdint>
#include <string>

namespace loopconv {

// ".bmp" for 0, ".png" for 2, ".jpg" for anything else.
std::string ImageSerialExtension(uint8_t imageFormat);
// Digits of the frame numbers of a sequence of frameCount files: 9 -> 1, 10 -> 2, 100 -> 3.
int ImageSerialDigits(int frameCount);
// folder + prefix + number zero-padded to digits + extension.
std::string ImageSerialFileName(const std::string& folder, const std::string& prefix, int number,
                                int digits, const std::string& extension);

} // namespace loopconv
