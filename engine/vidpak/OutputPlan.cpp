/*
 * Checks an output request against FFmpeg and fills a TOutputPlan. The muxer comes from the named
 * format or else the file name, the video encoder from the muxer's default or the named one, and
 * only then can the frame rate be checked, because the accepted rates depend on the encoder. A
 * ".mpg" name holding MPEG-2 moves to the program stream muxer only when no format was named. The
 * audio encoder name is only checked here, and every failure throws EEncodeError.
 */
#include "vidpak/OutputPlan.h"

#include "loopconv/FrameSize.h"
#include "vidpak/EncodeError.h"
#include "vidpak/Mpeg2RateTable.h"

#include <charconv>
#include <cstring>

namespace loopconv {

namespace {

const AVOutputFormat* FindMuxer(const std::string& file, const std::string& name) {
    if (!name.empty()) {
        const AVOutputFormat* muxer = av_guess_format(name.c_str(), nullptr, nullptr);
        if (!muxer)
            throw EEncodeError("Unknown output format \"" + name + "\"");
        return muxer;
    }
    const AVOutputFormat* muxer = av_guess_format(nullptr, file.c_str(), nullptr);
    if (!muxer)
        throw EEncodeError("No output format is known for the file name \"" + file + "\"");
    return muxer;
}

// ".mpg" names FFmpeg's MPEG-1 system stream muxer; MPEG-2 video belongs in an MPEG-2
// program stream, which is what DVD players and the MPEG-2 formats expect.
const AVOutputFormat* PreferProgramStream(const AVOutputFormat* guessed, const AVCodec* codec) {
    if (std::strcmp(guessed->name, "mpeg") != 0 || codec->id != AV_CODEC_ID_MPEG2VIDEO)
        return guessed;
    const AVOutputFormat* programStream = av_guess_format("vob", nullptr, nullptr);
    return programStream ? programStream : guessed;
}

const AVCodec* FindVideoEncoder(const AVOutputFormat* muxer, const std::string& name) {
    if (name.empty()) {
        const AVCodec* codec = avcodec_find_encoder(muxer->video_codec);
        if (!codec)
            throw EEncodeError(std::string("The ") + muxer->name + " format has no video encoder");
        return codec;
    }
    const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
    if (!codec || codec->type != AVMEDIA_TYPE_VIDEO)
        throw EEncodeError("Unknown video encoder \"" + name + "\"");
    // avformat_query_codec returns 1 when the muxer can hold the codec, 0 when it cannot and a
    // negative value when it does not know, so only a definite no is rejected.
    if (avformat_query_codec(muxer, codec->id, FF_COMPLIANCE_NORMAL) == 0)
        throw EEncodeError(std::string("The ") + muxer->name + " format cannot hold " +
                           codec->name + " video");
    return codec;
}

void CheckAudioEncoder(const std::string& name) {
    if (name.empty())
        return;
    const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
    if (!codec || codec->type != AVMEDIA_TYPE_AUDIO)
        throw EEncodeError("Unknown audio encoder \"" + name + "\"");
}

// The whole range must be digits: "640" passes, while "640px", "" and "0" fail.
bool ParseSide(const char* begin, const char* end, int& value) {
    const auto [ptr, error] = std::from_chars(begin, end, value);
    return error == std::errc() && ptr == end && value > 0 && value <= kMaxFrameSide;
}

void ResolveSize(const std::string& text, const TFrameInputName& input, TOutputPlan& plan) {
    int width = input.Width;
    int height = input.Height;
    if (!text.empty()) {
        const size_t x = text.find('x');
        // "640x480" splits at the 'x' into 640 and 480; a missing side or extra text throws.
        // Without a size text the input's size is used as it comes.
        if (x == std::string::npos || !ParseSide(text.data(), text.data() + x, width) ||
            !ParseSide(text.data() + x + 1, text.data() + text.size(), height))
            throw EEncodeError("Invalid frame size \"" + text + "\": expected WxH of at most " +
                               std::to_string(kMaxFrameSide) + " pixels a side");
    }
    plan.Width = RoundUpTo4(width);
    plan.Height = RoundUpTo4(height);
}

std::string RateText(AVRational rate) {
    // 25/1 prints as "25", 30000/1001 as "30000/1001".
    return rate.den == 1 ? std::to_string(rate.num)
                         : std::to_string(rate.num) + "/" + std::to_string(rate.den);
}

const AVRational* AcceptedRates(const AVCodec* codec) {
    // MPEG-2 rates come from the module's own table rather than the encoder's list.
    if (codec->id == AV_CODEC_ID_MPEG2VIDEO)
        return kMpeg2FrameRates;
    return codec->supported_framerates;
}

void ResolveRate(int frameRate, const TFrameInputName& input, TOutputPlan& plan) {
    if (frameRate < 0 || frameRate > kMaxFrameRate)
        throw EEncodeError("Invalid frame rate " + std::to_string(frameRate));
    plan.FrameRate =
        frameRate > 0 ? AVRational{frameRate, 1} : AVRational{input.RateNum, input.RateDen};
    // Brings the rate to lowest terms so the exact comparison below can match, e.g. 50/2 becomes
    // 25/1.
    av_reduce(&plan.FrameRate.num, &plan.FrameRate.den, plan.FrameRate.num, plan.FrameRate.den,
              1 << 30);
    const AVRational* supported = AcceptedRates(plan.Codec);
    // An encoder without a rate list takes any rate.
    if (!supported)
        return;
    std::string list;
    // The list ends with a zero numerator; every entry passed is collected for the error message.
    for (; supported->num; ++supported) {
        if (av_cmp_q(*supported, plan.FrameRate) == 0)
            return;
        list += (list.empty() ? "" : ", ") + RateText(*supported);
    }
    throw EEncodeError(std::string(plan.Codec->name) + " video cannot run at " +
                       RateText(plan.FrameRate) + " frames per second; it takes " + list);
}

} // namespace

TOutputPlan ResolveOutputPlan(const std::string& file, const TOutputOptions& options,
                              const TFrameInputName& input) {
    TOutputPlan plan;
    plan.File = file;
    plan.Muxer = FindMuxer(file, options.FileFormat);
    if (plan.Muxer->video_codec == AV_CODEC_ID_NONE)
        throw EEncodeError(std::string("The ") + plan.Muxer->name + " format holds no video");
    plan.Codec = FindVideoEncoder(plan.Muxer, options.VideoCodec);
    // An explicitly named format is kept as given.
    if (options.FileFormat.empty())
        plan.Muxer = PreferProgramStream(plan.Muxer, plan.Codec);
    CheckAudioEncoder(options.AudioCodec);
    ResolveSize(options.FrameSize, input, plan);
    ResolveRate(options.FrameRate, input, plan);
    if (options.VideoBitrate < 0)
        throw EEncodeError("Invalid video bit rate " + std::to_string(options.VideoBitrate));
    plan.BitrateBps = options.VideoBitrate;
    // Both an empty preset and the placeholder name map to x264's default.
    plan.X264Preset = options.Preset.empty() || options.Preset == kDefaultPresetName
                          ? kDefaultX264Preset
                          : options.Preset;
    plan.FastStart = options.BoolOption1;
    return plan;
}

} // namespace loopconv
