/*
 * Lists the video formats the program offers and checks that the linked FFmpeg can produce them.
 * MissingAVComponents first compares each library's run-time major version with the headers'
 * version and returns only those mismatches if there are any. Otherwise it checks the BGRA to YUV
 * 4:2:0 scaler and, for each offered format, the muxer and its encoders. The result is a list of
 * readable gaps, each named once.
 */
#include "vidpak/AVLib.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>

namespace loopconv {

namespace {

using VF = TVideoFormat;

constexpr std::array kOffered = {VF::vfAVI, VF::vfM4V, VF::vfMP4,      VF::vfWMV,      VF::vfMKV,
                                 VF::vfFLV, VF::vfMOV, VF::vfMPEG2PAL, VF::vfMPEG2NTSC};

// The headers we were built against must match the libraries loaded at run time.
void CheckVersion(const char* name, unsigned runtime, unsigned builtMajor,
                  std::vector<std::string>& missing) {
    // FFmpeg packs a version as major << 16 | minor << 8 | micro, so the shift leaves the major
    // number: for example 0x3C0300 gives 60.
    const unsigned found = runtime >> 16;
    if (found != builtMajor)
        missing.push_back(std::string(name) + " " + std::to_string(builtMajor) + " (found " +
                          std::to_string(found) + ")");
}

// Several formats share a muxer or a codec, so each gap is listed once rather than once per
// format.
void AddOnce(std::vector<std::string>& list, std::string item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(std::move(item));
}

void CheckFormat(const TVideoFormatInfo& info, std::vector<std::string>& missing) {
    const AVOutputFormat* muxer = av_guess_format(info.Muxer, nullptr, nullptr);
    if (!muxer) {
        AddOnce(missing, std::string("muxer ") + info.Muxer);
        return;
    }
    // The format's own video codec, or the muxer's default where the job sets none.
    if (!avcodec_find_encoder_by_name(info.VideoCodec))
        AddOnce(missing, std::string("video encoder ") + info.VideoCodec);
    // The muxer's default video encoder is checked as well, since a job may set no codec of its
    // own.
    if (!avcodec_find_encoder(muxer->video_codec))
        AddOnce(missing, std::string("video encoder for ") + avcodec_get_name(muxer->video_codec));
    // A format with no audio codec needs no audio encoder.
    if (info.AudioCodec && !avcodec_find_encoder_by_name(info.AudioCodec))
        AddOnce(missing, std::string("audio encoder ") + info.AudioCodec);
}

} // namespace

std::span<const TVideoFormat> OfferedVideoFormats() {
    return kOffered;
}

bool IsOfferedVideoFormat(TVideoFormat format) {
    return std::find(kOffered.begin(), kOffered.end(), format) != kOffered.end();
}

std::vector<std::string> MissingAVComponents() {
    std::vector<std::string> missing;
    CheckVersion("libavutil", avutil_version(), LIBAVUTIL_VERSION_MAJOR, missing);
    CheckVersion("libavcodec", avcodec_version(), LIBAVCODEC_VERSION_MAJOR, missing);
    CheckVersion("libavformat", avformat_version(), LIBAVFORMAT_VERSION_MAJOR, missing);
    CheckVersion("libswscale", swscale_version(), LIBSWSCALE_VERSION_MAJOR, missing);
    if (!missing.empty())
        return missing;
    if (!sws_isSupportedInput(AV_PIX_FMT_BGRA) || !sws_isSupportedOutput(AV_PIX_FMT_YUV420P))
        missing.push_back("libswscale BGRA to YUV 4:2:0 conversion");
    for (const TVideoFormat format : kOffered)
        CheckFormat(VideoFormatInfo(format), missing);
    return missing;
}

} // namespace loopconv
