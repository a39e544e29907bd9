/*
 * Rejects an image size that is not positive, or that exceeds kMaxImageSide on either side or
 * kMaxImagePixels in total, with a message quoting the size.
 */
#include "loopconv/ImageSize.h"

#include "loopconv/EngineError.h"

#include <string>

namespace loopconv {

void CheckPixelBudget(int64_t width, int64_t height) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width <= 0 || height <= 0)
        throw EConvertError("invalid image size " + size);
    // The pixel limit in the message is given in whole millions, rounded down.
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        throw EConvertError("image size " + size + " is too large (at most " +
                            std::to_string(kMaxImageSide) + " pixels a side and " +
                            std::to_string(kMaxImagePixels / 1'000'000) + " million pixels)");
}

} // namespace loopconv
