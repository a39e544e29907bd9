#pragma once

#include "loopconv/Bitmap.h"

#include <array>
#include <cstdint>
#include <memory>

struct ColorMapObject;

namespace loopconv {

// A frame's colours by palette index as B,G,R,A pixels (little-endian uint32, alpha 255).
// Always 256 entries: indexes past the file's table, or every index when the file has no
// table, are GIFMissingColor, so any decoded index can be looked up without a check.
using TGIFColorTable = std::array<uint32_t, 256>;
using TGIFColorTablePtr = std::shared_ptr<const TGIFColorTable>;

inline constexpr uint32_t GIFMissingColor = 0xFF000000; // opaque black

TGIFColorTablePtr MakeGIFColorTable(const ColorMapObject* map); // map may be null
TColor BGRAToColor(uint32_t bgra);

} // namespace loopconv
