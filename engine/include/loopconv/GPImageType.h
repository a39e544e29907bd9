#pragma once

#include "loopconv/Export.h"
#include <cstdint>
#include <optional>
#include <string>

namespace loopconv {

// Image formats of image sequences and saved pictures, numbered as the settings records store
// them.
enum TGPImageType : uint8_t { itBMP = 0, itJPEG = 1, itPNG = 2 };

// The fixed names the configuration file stores: "itBMP", "itJPEG", "itPNG".
LOOPCONV_API const char* ImageTypeName(TGPImageType type);
LOOPCONV_API std::optional<TGPImageType> ImageTypeFromName(const std::string& name);

// A settings record's ImageFormat: 0 BMP, 2 PNG, any other value JPEG.
LOOPCONV_API TGPImageType ImageTypeOfFormat(uint8_t imageFormat);
// ".bmp", ".jpg", ".png".
LOOPCONV_API const char* ImageTypeExtension(TGPImageType type);
// The words users type, in any letter case: "bmp" or "bitmap", "jpeg" or "jpg", "png".
LOOPCONV_API std::optional<TGPImageType> ImageTypeFromKeyword(const std::string& keyword);

} // namespace loopconv
