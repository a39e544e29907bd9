#pragma once

#include "loopconv/Export.h"
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace loopconv {

// Time units per second of durations and time stamps: FFmpeg's AV_TIME_BASE (microseconds),
// so engine durations go to and from FFmpeg without rescaling.
inline constexpr int64_t Unit_Nano = 1000000;

// Output formats by ordinal; the ordinals are data (settings records, configuration file).
enum class TVideoFormat : uint8_t {
    vfMP3 = 0,
    vfWAV = 1,
    vfWMA = 2,
    vfM4A = 3,
    vfAVI = 4,
    vfFLV = 5,
    vf3GP = 6,
    vfMKV = 7,
    vfMOV = 8,
    vfMP4 = 9,
    vfM4V = 10,
    vfASF = 11,
    vfVOB = 12,
    vfDV = 13,
    vfWMV = 14,
    vfMPEG1 = 15,
    vfMPEG2PAL = 16,
    vfMPEG2NTSC = 17,
    vfDVDPAL = 18,
    vfDVDNTSC = 19,
    vfVCDPAL = 20,
    vfVCDNTSC = 21,
    vfSVCDPAL = 22,
    vfSVCDNTSC = 23,
    vfWebM = 24,
    vfOGV = 25,
    vfSWF = 26,
    vfTS = 27,
    vfM2TS = 28,
    vf3G2 = 29,
    vfMJPEG = 30,
    vfGIF = 31,
    vfPSP = 32,
    vfIPhone = 33,
    vfIPad = 34,
    vfAppleTV = 35,
    vfXbox = 36,
    vfPS3 = 37,
    vfNone = 38,
};
inline constexpr int kVideoFormatCount = 39;

// The quality choice that prices the bit rate; vqCustom keeps the user's bit rate.
enum class TVQuality : uint8_t { vqLow = 0, vqMiddle = 1, vqHigh = 2, vqCustom = 3 };

struct TVideoFormatInfo {
    TVideoFormat Format;
    const char* Name;       // fixed value name, as stored in the configuration file
    const char* Ext;        // file extension with the dot; "" for vfNone
    const char* Desc;       // description shown to the user
    const char* Muxer;      // FFmpeg muxer; nullptr where we write no such files
    const char* VideoCodec; // FFmpeg encoder name (default of the format)
    const char* AudioCodec; // FFmpeg encoder name for merged music
};

extern LOOPCONV_API const std::array<TVideoFormatInfo, kVideoFormatCount> ALL_VFS;

LOOPCONV_API const TVideoFormatInfo& VideoFormatInfo(TVideoFormat format);
LOOPCONV_API const TVideoFormatInfo&
VideoFormatInfo(int ordinal); // out-of-range ordinals give vfNone
LOOPCONV_API const char* VideoFormatName(TVideoFormat format);
LOOPCONV_API std::optional<TVideoFormat> VideoFormatFromName(const std::string& name);
LOOPCONV_API const char* VQualityName(TVQuality quality);
LOOPCONV_API std::optional<TVQuality> VQualityFromName(const std::string& name);

// The encoder library's output settings. The engine and the program use the first ten
// fields; the rest are the library's own.
struct TVideoOutputConfig {
    uint8_t VideoFormat = static_cast<uint8_t>(TVideoFormat::vfNone);
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t FrameRate = 0;
    int32_t VideoBitrate = 0; // bits per second
    std::string VideoEncoder; // display name; VideoEncoderCode gives the codec
    int32_t AudioBitrate = 0; // bits per second
    int32_t SampleRate = 0;   // Hz
    int32_t Channels = 0;     // 1 mono, 2 stereo
    std::string AudioEncoder;
    // Library-only fields.
    int32_t NumericOption1 = 0;
    int32_t NumericOption2 = 0;
    int32_t NumericOption3 = 0;
};

// "HH:MM:SS.mmm" <-> Unit_Nano time stamps. Hours may exceed 99 on output.
// StrToPTS accepts "SS", "MM:SS", "HH:MM:SS" with an optional fraction of up to `digits`
// places; it returns -1 for text that is not a time stamp.
LOOPCONV_API int64_t StrToPTS(const std::string& text, int digits = 3);
LOOPCONV_API std::string FormatPTS(int64_t pts, int digits = 3);

} // namespace loopconv
