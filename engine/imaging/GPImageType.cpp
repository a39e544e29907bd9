#include "imaging/GPImageType.h"

#include <array>

namespace loopconv {

namespace {

constexpr std::array<const char*, 3> kImageTypeNames = {"itBMP", "itJPEG", "itPNG"};

} // namespace

const char* ImageTypeName(TGPImageType type) {
    return type < kImageTypeNames.size() ? kImageTypeNames[type] : "";
}

std::optional<TGPImageType> ImageTypeFromName(const std::string& name) {
    for (size_t i = 0; i < kImageTypeNames.size(); ++i)
        if (name == kImageTypeNames[i])
            return static_cast<TGPImageType>(i);
    return std::nullopt;
}

} // namespace loopconv
