#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace loopconv {

// Image formats of image sequences and saved pictures, numbered as the settings records store
// them.
enum TGPImageType : uint8_t { itBMP = 0, itJPEG = 1, itPNG = 2 };

// The fixed names the configuration file stores: "itBMP", "itJPEG", "itPNG".
const char* ImageTypeName(TGPImageType type);
std::optional<TGPImageType> ImageTypeFromName(const std::string& name);

} // namespace loopconv
