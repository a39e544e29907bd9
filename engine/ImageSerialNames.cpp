#include "ImageSerialNames.h"

#include <cstdio>

namespace loopconv {

std::string ImageSerialExtension(uint8_t imageFormat) {
    if (imageFormat == 0)
        return ".bmp";
    return imageFormat == 2 ? ".png" : ".jpg";
}

int ImageSerialDigits(int frameCount) {
    int digits = 1;
    for (long long limit = 10; frameCount >= limit; limit *= 10)
        ++digits;
    return digits;
}

std::string ImageSerialFileName(const std::string& folder, const std::string& prefix, int number,
                                int digits, const std::string& extension) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*d", digits, number);
    return folder + prefix + text + extension;
}

} // namespace loopconv
