/*
 * Lists the video formats offered to the user and maps output extensions to formats. The offered
 * list is built once from kOfferedIds through VideoFormatInfo and keeps that array's order.
 * Extension lookup lowercases the text and scans kExtensionFormats.
 */
#include "project/OfferedFormats.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace loopconv {

namespace {

// This order is the order of the format lists.
constexpr std::array kOfferedIds{
    TVideoFormat::vfAVI, TVideoFormat::vfM4V,      TVideoFormat::vfMP4,
    TVideoFormat::vfWMV, TVideoFormat::vfMKV,      TVideoFormat::vfFLV,
    TVideoFormat::vfMOV, TVideoFormat::vfMPEG2PAL, TVideoFormat::vfMPEG2NTSC};

// The command line's extensions; ".mpg" means the NTSC variant.
constexpr std::array<std::pair<const char*, TVideoFormat>, 7> kExtensionFormats{{
    {".avi", TVideoFormat::vfAVI},
    {".mp4", TVideoFormat::vfMP4},
    {".wmv", TVideoFormat::vfWMV},
    {".mkv", TVideoFormat::vfMKV},
    {".flv", TVideoFormat::vfFLV},
    {".mov", TVideoFormat::vfMOV},
    {".mpg", TVideoFormat::vfMPEG2NTSC},
}};

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

const std::vector<TVideoFormatInfo>& GetOfferedFormats() {
    // The static is initialised once, on the first call, by running this lambda.
    static const std::vector<TVideoFormatInfo> formats = [] {
        std::vector<TVideoFormatInfo> list;
        for (const TVideoFormat id : kOfferedIds)
            list.push_back(VideoFormatInfo(id));
        return list;
    }();
    return formats;
}

// ".MP4" lowers to ".mp4" and gives vfMP4; "mp4" without the dot, or ".m4v", gives vfNone.
uint8_t FormatFromExtension(const std::string& ext) {
    const std::string lower = LowerCase(ext);
    for (const auto& [extension, format] : kExtensionFormats)
        if (lower == extension)
            return static_cast<uint8_t>(format);
    return static_cast<uint8_t>(TVideoFormat::vfNone);
}

bool IsFormatOffered(int id) {
    // Only vfNone is treated as not offered; the id is not compared with kOfferedIds.
    return id != static_cast<int>(TVideoFormat::vfNone);
}

} // namespace loopconv
