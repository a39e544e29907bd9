/*
 * Maps the image format enum to the names the configuration file keeps, to file extensions and to
 * keywords, using tables ordered by enum value.
 */
#include "loopconv/GPImageType.h"

#include <array>
#include <strings.h>
#include <utility>

namespace loopconv {

namespace {

constexpr std::array<const char*, 3> kImageTypeNames = {"itBMP", "itJPEG", "itPNG"};
constexpr std::array<const char*, 3> kImageTypeExtensions = {".bmp", ".jpg", ".png"};
constexpr std::array<std::pair<const char*, TGPImageType>, 5> kKeywords{{
    {"bmp", itBMP},
    {"bitmap", itBMP},
    {"jpeg", itJPEG},
    {"jpg", itJPEG},
    {"png", itPNG},
}};

} // namespace

const char* ImageTypeName(TGPImageType type) {
    // A value past the table gives an empty name.
    return type < kImageTypeNames.size() ? kImageTypeNames[type] : "";
}

std::optional<TGPImageType> ImageTypeFromName(const std::string& name) {
    // The match is exact and case-sensitive, and the table index is the enum value.
    for (size_t i = 0; i < kImageTypeNames.size(); ++i)
        if (name == kImageTypeNames[i])
            return static_cast<TGPImageType>(i);
    return std::nullopt;
}

TGPImageType ImageTypeOfFormat(uint8_t imageFormat) {
    // Any number other than BMP's or PNG's falls to JPEG, so 7 gives itJPEG; extensions go through
    // this, so an out-of-range type cannot index past their table.
    return imageFormat == itBMP || imageFormat == itPNG ? static_cast<TGPImageType>(imageFormat)
                                                        : itJPEG;
}

const char* ImageTypeExtension(TGPImageType type) {
    return kImageTypeExtensions[ImageTypeOfFormat(type)];
}

std::optional<TGPImageType> ImageTypeFromKeyword(const std::string& keyword) {
    // The comparison ignores case, so "JPG" and "Bitmap" match too.
    for (const auto& [word, type] : kKeywords)
        if (strcasecmp(keyword.c_str(), word) == 0)
            return type;
    return std::nullopt;
}

} // namespace loopconv
