#pragma once

#include "loopconv/Export.h"
#include "loopconv/VideoFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace loopconv {

// The video formats both programs offer, in the order the format lists show them. Built on
// the first call and kept for the whole run.
LOOPCONV_API const std::vector<TVideoFormatInfo>& GetOfferedFormats();
LOOPCONV_API bool IsFormatOffered(int id);

// The offered format an output file extension names ("." included, any letter case); vfNone
// (38) for any other text. ".mpg" and ".mpeg" name the NTSC variant of MPEG-2.
LOOPCONV_API uint8_t FormatFromExtension(const std::string& ext);
// The extensions FormatFromExtension knows, for messages: ".avi, .flv, ... or .wmv".
LOOPCONV_API std::string OfferedExtensionsText();

} // namespace loopconv
