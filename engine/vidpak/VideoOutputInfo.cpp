#include "loopconv/VideoOutputInfo.h"

#include "loopconv/Mpeg2FrameRates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace loopconv {

namespace {

using VF = TVideoFormat;

struct TEncoderName {
    const char* Display;
    const char* Codec;
};

constexpr std::array<TEncoderName, 14> kEncoderNames = {{
    {"H.264", "libx264"},
    {"MPEG-4", "mpeg4"},
    {"Sorenson H.263", "flv"},
    {"WMV 8", "wmv2"},
    {"WMV 7", "wmv1"},
    {"MPEG-2", "mpeg2video"},
    {"MPEG-1", "mpeg1video"},
    {"H.263", "h263"},
    {"MS-MPEG4 V3", "msmpeg4"},
    {"Motion JPEG", "mjpeg"},
    {"DV", "dvvideo"},
    {"VP8", "libvpx"},
    {"Theora", "libtheora"},
    {"GIF", "gif"},
}};

// Any whole rate works for these codecs; the list is what the dialogs offer.
constexpr const char* kCommonFPS = "5;10;12;15;20;24;25;30;50;60";

struct TFormatChoices {
    VF Format;
    const char* VideoEncoders; // first = default
    const char* FPS;           // null: the whole rates of the MPEG-2 table
    const char* DefFPS;
    const char* AudioEncoders; // first = default
    int AudioBitrate;
    int SampleRate;
};

// The offered formats. FLV and AVI keep MP3 at 44.1 kHz (FLV allows no 48 kHz MP3);
// MPEG-2 program streams take DVD-style AC-3 at 48 kHz.
constexpr std::array<TFormatChoices, 9> kOfferedChoices = {{
    {VF::vfAVI, "MPEG-4;H.264", kCommonFPS, "25", "libmp3lame;ac3", 128000, 44100},
    {VF::vfFLV, "Sorenson H.263;H.264", kCommonFPS, "25", "libmp3lame;aac", 128000, 44100},
    {VF::vfMKV, "H.264;MPEG-4", kCommonFPS, "25", "aac;libmp3lame;ac3", 128000, 44100},
    {VF::vfMOV, "H.264;MPEG-4", kCommonFPS, "25", "aac;libmp3lame", 128000, 44100},
    {VF::vfMP4, "H.264;MPEG-4", kCommonFPS, "25", "aac;libmp3lame", 128000, 44100},
    {VF::vfM4V, "H.264", kCommonFPS, "25", "aac", 128000, 44100},
    {VF::vfWMV, "WMV 8;WMV 7", kCommonFPS, "25", "wmav2", 128000, 44100},
    {VF::vfMPEG2PAL, "MPEG-2", nullptr, "25", "ac3;mp2", 192000, 48000},
    {VF::vfMPEG2NTSC, "MPEG-2", nullptr, "30", "ac3;mp2", 192000, 48000},
}};

const TFormatChoices* OfferedChoices(VF format) {
    for (const auto& choices : kOfferedChoices)
        if (choices.Format == format)
            return &choices;
    return nullptr;
}

std::string FirstItem(const std::string& list) {
    return list.substr(0, list.find(';'));
}

struct TCodecCost {
    const char* Codec;
    double Cost;    // relative to H.264 at the same quality
    int MaxBitrate; // bits per second
};

constexpr std::array<TCodecCost, 3> kCodecCosts = {{
    {"libx264", 1.0, 20000000},
    {"mpeg2video", 2.5, 8000000}, // DVD-style ceiling under the program stream's mux rate
    {"mpeg1video", 3.0, 4000000},
}};
constexpr TCodecCost kOlderCodecCost = {"", 1.8, 12000000}; // MPEG-4 Visual, H.263, WMV

} // namespace

std::string VideoEncoderCode(const std::string& displayName) {
    for (const auto& name : kEncoderNames)
        if (strcasecmp(displayName.c_str(), name.Display) == 0)
            return name.Codec;
    return displayName;
}

std::string VideoEncoderDisplayName(const std::string& codec) {
    for (const auto& name : kEncoderNames)
        if (codec == name.Codec)
            return name.Display;
    return codec;
}

TVideoOutputInfo::TVideoOutputInfo(TVideoFormat format) {
    SetVideoFormat(format);
}

void TVideoOutputInfo::SetVideoFormat(TVideoFormat format) {
    FFormat = format;
    const TVideoFormatInfo& info = VideoFormatInfo(format);
    if (const TFormatChoices* choices = OfferedChoices(format)) {
        AvailableVideoEncoder = choices->VideoEncoders;
        AvailableFPS = choices->FPS ? choices->FPS : Mpeg2WholeFPSList();
        DefFPS = choices->DefFPS;
        AvailableAudioEncoder = choices->AudioEncoders;
        DefAudioBitrate = choices->AudioBitrate;
        DefAudioSampleRate = choices->SampleRate;
    } else {
        AvailableVideoEncoder = info.VideoCodec ? VideoEncoderDisplayName(info.VideoCodec) : "";
        AvailableFPS = kCommonFPS;
        DefFPS = "25";
        AvailableAudioEncoder = info.AudioCodec ? info.AudioCodec : "";
        DefAudioBitrate = 128000;
        DefAudioSampleRate = 44100;
    }
    DefVideoEncoder = FirstItem(AvailableVideoEncoder);
    DefAudioEncoder = FirstItem(AvailableAudioEncoder);
    DefChannelCount = 2;

    TCodecCost cost = kOlderCodecCost;
    const std::string codec = VideoEncoderCode(DefVideoEncoder);
    for (const auto& known : kCodecCosts)
        if (codec == known.Codec)
            cost = known;
    FCodecCost = cost.Cost;
    FMaxBitrate = cost.MaxBitrate;
}

int TVideoOutputInfo::VBitrate(int width, int height, int frameRate, TVQuality quality) const {
    // H.264 bits per pixel and frame at 25 fps; dithered GIF pictures need more than camera
    // footage of the same size.
    constexpr double kBitsPerPixel[] = {0.05, 0.10, 0.20};
    const int level = quality == TVQuality::vqLow ? 0 : (quality == TVQuality::vqHigh ? 2 : 1);
    const double pixels = static_cast<double>(std::max(width, 1)) * std::max(height, 1);
    const double fps = frameRate > 0 ? frameRate : std::atof(DefFPS.c_str());
    // More frames per second carry more redundancy, so the rate grows slower than the fps.
    const double effectiveFps = 25.0 * std::pow(std::max(fps, 1.0) / 25.0, 0.75);
    const double bps = pixels * effectiveFps * kBitsPerPixel[level] * FCodecCost;
    const double clamped = std::clamp(bps, 32000.0, static_cast<double>(FMaxBitrate));
    return static_cast<int>(std::lround(clamped / 1000.0)) * 1000;
}

} // namespace loopconv
