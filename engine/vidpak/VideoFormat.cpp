/*
 * Holds the table of output formats and the conversions between their names, ordinals and values,
 * plus the text form of time stamps. Lookups by value index the table directly and lookups by name
 * scan it. Time stamps count Unit_Nano units per second and are written as hh:mm:ss with up to six
 * fractional places.
 */
#include "loopconv/VideoFormat.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>

namespace loopconv {

using VF = TVideoFormat;

// Offered formats (4, 5, 7, 8, 9, 10, 14, 16, 17) carry codecs that Debian's FFmpeg writes;
// the rest keep their names and extensions for the configuration file but are never offered.
const std::array<TVideoFormatInfo, kVideoFormatCount> ALL_VFS = {{
    {VF::vfMP3, "vfMP3", ".mp3", "MP3 audio", nullptr, nullptr, "libmp3lame"},
    {VF::vfWAV, "vfWAV", ".wav", "WAV audio", nullptr, nullptr, "pcm_s16le"},
    {VF::vfWMA, "vfWMA", ".wma", "Windows Media audio", nullptr, nullptr, "wmav2"},
    {VF::vfM4A, "vfM4A", ".m4a", "MPEG-4 audio", nullptr, nullptr, "aac"},
    {VF::vfAVI, "vfAVI", ".avi", "AVI video (MPEG-4 Visual + MP3)", "avi", "mpeg4", "libmp3lame"},
    {VF::vfFLV, "vfFLV", ".flv", "Flash video (Sorenson H.263 + MP3)", "flv", "flv", "libmp3lame"},
    {VF::vf3GP, "vf3GP", ".3gp", "3GP mobile video", nullptr, "h263", "aac"},
    {VF::vfMKV, "vfMKV", ".mkv", "Matroska video (H.264 + AAC)", "matroska", "libx264", "aac"},
    {VF::vfMOV, "vfMOV", ".mov", "QuickTime video (H.264 + AAC)", "mov", "libx264", "aac"},
    {VF::vfMP4, "vfMP4", ".mp4", "MPEG-4 video (H.264 + AAC)", "mp4", "libx264", "aac"},
    {VF::vfM4V, "vfM4V", ".m4v", "MPEG-4 video for Apple devices (H.264 Main + AAC)", "ipod",
     "libx264", "aac"},
    {VF::vfASF, "vfASF", ".asf", "Advanced Systems Format video", nullptr, "msmpeg4", "wmav2"},
    {VF::vfVOB, "vfVOB", ".vob", "DVD video object", nullptr, "mpeg2video", "ac3"},
    {VF::vfDV, "vfDV", ".dv", "DV video", nullptr, "dvvideo", "pcm_s16le"},
    {VF::vfWMV, "vfWMV", ".wmv", "Windows Media video (WMV 8 + WMA 2)", "asf", "wmv2", "wmav2"},
    {VF::vfMPEG1, "vfMPEG1", ".mpg", "MPEG-1 video", nullptr, "mpeg1video", "mp2"},
    {VF::vfMPEG2PAL, "vfMPEG2PAL", ".mpg", "MPEG-2 video, PAL 25 fps (MPEG-2 + AC-3)", "vob",
     "mpeg2video", "ac3"},
    {VF::vfMPEG2NTSC, "vfMPEG2NTSC", ".mpg", "MPEG-2 video, NTSC 30 fps (MPEG-2 + AC-3)", "vob",
     "mpeg2video", "ac3"},
    {VF::vfDVDPAL, "vfDVDPAL", ".vob", "DVD video, PAL", nullptr, "mpeg2video", "ac3"},
    {VF::vfDVDNTSC, "vfDVDNTSC", ".vob", "DVD video, NTSC", nullptr, "mpeg2video", "ac3"},
    {VF::vfVCDPAL, "vfVCDPAL", ".mpg", "Video CD, PAL", nullptr, "mpeg1video", "mp2"},
    {VF::vfVCDNTSC, "vfVCDNTSC", ".mpg", "Video CD, NTSC", nullptr, "mpeg1video", "mp2"},
    {VF::vfSVCDPAL, "vfSVCDPAL", ".mpg", "Super Video CD, PAL", nullptr, "mpeg2video", "mp2"},
    {VF::vfSVCDNTSC, "vfSVCDNTSC", ".mpg", "Super Video CD, NTSC", nullptr, "mpeg2video", "mp2"},
    {VF::vfWebM, "vfWebM", ".webm", "WebM video", nullptr, "libvpx", "libvorbis"},
    {VF::vfOGV, "vfOGV", ".ogv", "Ogg video", nullptr, "libtheora", "libvorbis"},
    {VF::vfSWF, "vfSWF", ".swf", "Shockwave Flash", nullptr, "flv", "libmp3lame"},
    {VF::vfTS, "vfTS", ".ts", "MPEG transport stream", nullptr, "libx264", "aac"},
    {VF::vfM2TS, "vfM2TS", ".m2ts", "Blu-ray transport stream", nullptr, "libx264", "ac3"},
    {VF::vf3G2, "vf3G2", ".3g2", "3G2 mobile video", nullptr, "h263", "aac"},
    {VF::vfMJPEG, "vfMJPEG", ".avi", "Motion JPEG video", nullptr, "mjpeg", "pcm_s16le"},
    {VF::vfGIF, "vfGIF", ".gif", "Animated GIF", nullptr, "gif", nullptr},
    {VF::vfPSP, "vfPSP", ".mp4", "PSP video", nullptr, "libx264", "aac"},
    {VF::vfIPhone, "vfIPhone", ".mp4", "iPhone video", nullptr, "libx264", "aac"},
    {VF::vfIPad, "vfIPad", ".mp4", "iPad video", nullptr, "libx264", "aac"},
    {VF::vfAppleTV, "vfAppleTV", ".mp4", "Apple TV video", nullptr, "libx264", "aac"},
    {VF::vfXbox, "vfXbox", ".avi", "Xbox video", nullptr, "mpeg4", "ac3"},
    {VF::vfPS3, "vfPS3", ".mp4", "PS3 video", nullptr, "libx264", "aac"},
    {VF::vfNone, "vfNone", "", "No format", nullptr, nullptr, nullptr},
}};

// The table is indexed by the enum value, so its rows must stay in enum order. Only the rows
// listed as offered name a muxer; the audio rows name no video encoder, and the GIF row no audio
// encoder.
const TVideoFormatInfo& VideoFormatInfo(TVideoFormat format) {
    return ALL_VFS[static_cast<size_t>(format)];
}

const TVideoFormatInfo& VideoFormatInfo(int ordinal) {
    // Any ordinal outside the table maps to the last row, vfNone.
    if (ordinal < 0 || ordinal >= kVideoFormatCount)
        return ALL_VFS.back();
    return ALL_VFS[static_cast<size_t>(ordinal)];
}

const char* VideoFormatName(TVideoFormat format) {
    return VideoFormatInfo(format).Name;
}

std::optional<TVideoFormat> VideoFormatFromName(const std::string& name) {
    // Names match exactly, case included.
    for (const auto& info : ALL_VFS)
        if (name == info.Name)
            return info.Format;
    return std::nullopt;
}

namespace {
constexpr const char* kQualityNames[] = {"vqLow", "vqMiddle", "vqHigh", "vqCustom"};
}

const char* VQualityName(TVQuality quality) {
    // Masking with 3 keeps any value inside the four names.
    return kQualityNames[static_cast<size_t>(quality) & 3];
}

std::optional<TVQuality> VQualityFromName(const std::string& name) {
    for (int i = 0; i < 4; ++i)
        if (name == kQualityNames[i])
            return static_cast<TVQuality>(i);
    return std::nullopt;
}

namespace {

// Reads a run of decimal digits; false when there is none or it would overflow.
bool ReadNumber(const std::string& text, size_t& pos, int64_t& value) {
    const size_t start = pos;
    value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // Stopping once the value passes the limit over 100 leaves room for the next digit, so
        // value * 10 + 9 cannot overflow.
        if (value > 9223372036854775807LL / 100)
            return false;
        value = value * 10 + (text[pos++] - '0');
    }
    return pos > start;
}

int64_t Power10(int digits) {
    int64_t result = 1;
    while (digits-- > 0)
        result *= 10;
    return result;
}

} // namespace

int64_t StrToPTS(const std::string& text, int digits) {
    // Fraction places are clamped to 0..6.
    digits = digits < 0 ? 0 : (digits > 6 ? 6 : digits);
    size_t pos = 0;
    int64_t fields[3] = {0, 0, 0};
    int count = 0;
    // Reads up to three colon-separated fields; a fourth field, an empty field or a trailing colon
    // returns -1.
    while (true) {
        int64_t value;
        if (count == 3 || !ReadNumber(text, pos, value))
            return -1;
        fields[count++] = value;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            continue;
        }
        break;
    }
    int64_t seconds = 0;
    // Fields combine base 60, so "5" is 5 s, "2:30" is 150 s and "1:02:03" is 3723 s.
    for (int i = 0; i < count; ++i)
        seconds = seconds * 60 + fields[i];
    int64_t fraction = 0; // in units of 10^-digits s
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int places = 0;
        // Digits beyond the allowed places stay unread and then fail the end check, so "1.2345"
        // with 3 places returns -1; "1." fails as well.
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) &&
               places < digits) {
            fraction = fraction * 10 + (text[pos++] - '0');
            ++places;
        }
        if (places == 0)
            return -1;
        // Short fractions are scaled up: ".5" with 3 places is 500 thousandths.
        fraction *= Power10(digits - places);
    }
    if (pos != text.size())
        return -1;
    const int64_t unitsPerPlace = Unit_Nano / Power10(digits);
    // Example "1:02:03.5" with 3 places: 3723 seconds plus 500 steps of Unit_Nano / 1000.
    return seconds * Unit_Nano + fraction * unitsPerPlace;
}

std::string FormatPTS(int64_t pts, int digits) {
    // Negative stamps print as zero.
    if (pts < 0)
        pts = 0;
    digits = digits < 0 ? 0 : (digits > 6 ? 6 : digits); // Unit_Nano holds six places
    const int64_t scale = Power10(digits);
    const int64_t totalSeconds = pts / Unit_Nano;
    // Truncates rather than rounds: 3723.567 s with 2 places prints "01:02:03.56".
    const int64_t fraction = (pts % Unit_Nano) * scale / Unit_Nano;
    char text[128];
    // Hours are not wrapped, so they can run past two digits.
    if (digits > 0)
        std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64 ":%02" PRId64 ".%0*" PRId64,
                      totalSeconds / 3600, totalSeconds / 60 % 60, totalSeconds % 60, digits,
                      fraction);
    else
        std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64 ":%02" PRId64,
                      totalSeconds / 3600, totalSeconds / 60 % 60, totalSeconds % 60);
    return text;
}

} // namespace loopconv
