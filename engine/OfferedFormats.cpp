/*
 * Lists the video formats offered to the user and maps file extensions to format ids. kOfferedIds
 * drives both GetOfferedFormats and IsFormatOffered. kExtensionFormats drives both
 * FormatFromExtension and the extension text shown to the user.
 */
#include "loopconv/OfferedFormats.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace loopconv {

namespace {

using VF = TVideoFormat;

// GetOfferedFormats returns the formats in this order.
constexpr std::array kOfferedIds{VF::vfAVI, VF::vfM4V, VF::vfMP4,      VF::vfWMV,      VF::vfMKV,
                                 VF::vfFLV, VF::vfMOV, VF::vfMPEG2PAL, VF::vfMPEG2NTSC};

// PAL and NTSC MPEG-2 share their extension; a file named so is taken as the NTSC one.
constexpr std::array<std::pair<const char*, VF>, 9> kExtensionFormats{{
    {".avi", VF::vfAVI},
    {".flv", VF::vfFLV},
    {".m4v", VF::vfM4V},
    {".mkv", VF::vfMKV},
    {".mov", VF::vfMOV},
    {".mp4", VF::vfMP4},
    {".mpeg", VF::vfMPEG2NTSC},
    {".mpg", VF::vfMPEG2NTSC},
    {".wmv", VF::vfWMV},
}};

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// The list is built once, on the first call; C++ makes concurrent first calls wait for that
// initialisation.
const std::vector<TVideoFormatInfo>& GetOfferedFormats() {
    static const std::vector<TVideoFormatInfo> formats = [] {
        std::vector<TVideoFormatInfo> list;
        for (const VF id : kOfferedIds)
            list.push_back(VideoFormatInfo(id));
        return list;
    }();
    return formats;
}

bool IsFormatOffered(int id) {
    return std::any_of(kOfferedIds.begin(), kOfferedIds.end(),
                       [id](VF offered) { return static_cast<int>(offered) == id; });
}

// Matching ignores case but needs the dot: ".MP4" gives vfMP4, "mp4" gives vfNone.
uint8_t FormatFromExtension(const std::string& ext) {
    const std::string lower = LowerCase(ext);
    for (const auto& [extension, format] : kExtensionFormats)
        if (lower == extension)
            return static_cast<uint8_t>(format);
    return static_cast<uint8_t>(VF::vfNone);
}

// Joins every extension with commas and puts "or" before the last: ".avi, .flv, ... .mpg or .wmv".
std::string OfferedExtensionsText() {
    std::string text;
    for (size_t i = 0; i < kExtensionFormats.size(); ++i) {
        if (i > 0)
            text += i + 1 == kExtensionFormats.size() ? " or " : ", ";
        text += kExtensionFormats[i].first;
    }
    return text;
}

} // namespace loopconv
