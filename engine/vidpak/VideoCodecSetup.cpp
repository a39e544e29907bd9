/*
 * Builds and opens the video encoder for an output plan. The pixel format is checked first, then
 * the picture, timing and colour tags, the rate control and the codec's private options are set,
 * all before avcodec_open2, which reads them.
 */
#include "vidpak/VideoCodecSetup.h"

#include "vidpak/EncodeError.h"
#include "vidpak/OutputColor.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstring>

namespace loopconv {

namespace {

bool SupportsYUV420(const AVCodec* codec) {
    // An encoder that lists no pixel formats is taken as having no restriction.
    if (!codec->pix_fmts)
        return true;
    for (const AVPixelFormat* format = codec->pix_fmts; *format != AV_PIX_FMT_NONE; ++format)
        if (*format == kOutputPixelFormat)
            return true;
    return false;
}

void SetPicture(AVCodecContext* context, const TOutputPlan& plan) {
    context->width = plan.Width;
    context->height = plan.Height;
    context->pix_fmt = kOutputPixelFormat;
    context->sample_aspect_ratio = AVRational{1, 1};
    // Time stamps count frames: a 25/1 rate gives a 1/25 time base.
    context->time_base = av_inv_q(plan.FrameRate);
    context->framerate = plan.FrameRate;
    context->color_range = kOutputRange;
    context->colorspace = kOutputColorSpace;
    context->color_primaries = kOutputPrimaries;
    context->color_trc = kOutputTransfer;
    context->thread_count = 0; // the codec's own choice, as the ffmpeg tool makes it
    // Muxers that want codec headers out of band need the encoder to put them in extradata.
    if (plan.Muxer->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
}

void SetRateControl(AVCodecContext* context, const TOutputPlan& plan) {
    // A set bit rate wins for every encoder; without one, libx264 keeps its own default and every
    // other encoder runs at fixed quantiser 3, which global_quality takes in lambda units.
    if (plan.BitrateBps > 0) {
        context->bit_rate = plan.BitrateBps;
        return;
    }
    if (std::strcmp(plan.Codec->name, "libx264") == 0)
        return; // x264's constant rate factor
    context->flags |= AV_CODEC_FLAG_QSCALE;
    context->global_quality = FF_QP2LAMBDA * 3;
}

void SetOption(AVCodecContext* context, const char* name, const std::string& value) {
    // A codec without the named option makes av_opt_set fail, and that throws too.
    const int result = av_opt_set(context->priv_data, name, value.c_str(), 0);
    if (result < 0)
        throw EEncodeError(std::string("Cannot set the ") + context->codec->name + " " + name +
                           " \"" + value + "\": " + AVErrorText(result));
}

void TuneX264(AVCodecContext* context, const TOutputPlan& plan) {
    SetOption(context, "preset", plan.X264Preset);
    // M4V targets Apple's devices, which decode Main; everything else gets High. Never the
    // 4:4:4 profile: the input is always 4:2:0.
    SetOption(context, "profile", std::strcmp(plan.Muxer->name, "ipod") == 0 ? "main" : "high");
}

void TuneMpeg2(AVCodecContext* context) {
    // No B-frames: decode order equals display order, which the program stream's tail
    // padding relies on (FFOutput).
    context->max_b_frames = 0;
    // A 12 Mbit/s bit rate raises the cap to 12 Mbit/s; below 9 Mbit/s it stays at 9 Mbit/s. The
    // buffer is 224 KiB, 1835008 bits.
    context->rc_max_rate = std::max<int64_t>(kMpeg2MaxRateBps, context->bit_rate);
    context->rc_buffer_size = kMpeg2BufferBits;
}

} // namespace

int64_t ProgramStreamMuxRate(int64_t maxRateBps) {
    // DVD's 10.08 Mbit/s for a 9 Mbit/s peak: room for the pack and PES headers and audio.
    return std::max<int64_t>(kMpeg2MaxRateBps, maxRateBps) * 112 / 100;
}

TAVCodecContextPtr OpenVideoEncoder(const TOutputPlan& plan) {
    if (!SupportsYUV420(plan.Codec))
        throw EEncodeError(std::string("The ") + plan.Codec->name +
                           " encoder cannot take YUV 4:2:0 pictures");
    TAVCodecContextPtr context(avcodec_alloc_context3(plan.Codec));
    if (!context)
        throw EEncodeError("Cannot allocate the video encoder");
    SetPicture(context.get(), plan);
    SetRateControl(context.get(), plan);
    // libx264 is matched by encoder name, MPEG-2 by codec id, so any MPEG-2 encoder gets that
    // tuning.
    if (std::strcmp(plan.Codec->name, "libx264") == 0)
        TuneX264(context.get(), plan);
    else if (plan.Codec->id == AV_CODEC_ID_MPEG2VIDEO)
        TuneMpeg2(context.get());
    const int result = avcodec_open2(context.get(), plan.Codec, nullptr);
    if (result < 0)
        throw EEncodeError(std::string("Cannot open the ") + plan.Codec->name +
                           " video encoder: " + AVErrorText(result));
    return context;
}

} // namespace loopconv
