#pragma once

#include "loopconv/VideoFormat.h"

#include <span>
#include <string>
#include <vector>

namespace loopconv {

// The formats the program offers, in the order of its format list.
std::span<const TVideoFormat> OfferedVideoFormats();
bool IsOfferedVideoFormat(TVideoFormat format);

// What the offered formats need that the linked FFmpeg lacks ("video encoder libx264",
// "muxer ipod", "libavcodec 59 (found 60)", ...); empty when everything is there.
std::vector<std::string> MissingAVComponents();

} // namespace loopconv
