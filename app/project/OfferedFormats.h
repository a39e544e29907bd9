#pragma once

#include "vidpak/VideoFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace loopconv {

// The video formats the program offers, in the order the format lists show them. Built on
// the first call and kept for the whole run. Main thread only.
const std::vector<TVideoFormatInfo>& GetOfferedFormats();

// The format an output file extension names ("." included, any letter case); vfNone (38) for
// any other text.
uint8_t FormatFromExtension(const std::string& ext);
bool IsFormatOffered(int id);

} // namespace loopconv
