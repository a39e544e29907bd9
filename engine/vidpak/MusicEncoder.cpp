/*
 * Picks the audio encoder's sample rate, channel count and bit rate from the output settings and
 * the codec's limits, then opens the encoder and hands its packets to a sink. ChooseMusicSettings
 * rounds or clamps each wanted value and TMusicEncoder applies them. InputFormat, FrameSamples and
 * NewFrame tell the caller what shape of frames to feed to Encode, and a null frame passed to
 * Encode flushes the encoder.
 */
#include "vidpak/MusicEncoder.h"

#include "vidpak/MergeError.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace loopconv {

namespace {

// Used when the config leaves a value at 0 or below.
constexpr int kDefSampleRate = 44100;
constexpr int kDefChannels = 2;
constexpr int64_t kDefBitrateBps = 128000;
// Codecs without a rate list: the range every player resamples without trouble.
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 48000;
// The FLV header can only say 44.1, 22.05 or 11.025 kHz for MP3.
constexpr int kFlvSampleRates[] = {44100, 22050, 11025, 0};
// The WMA 2 encoder refuses to open below this.
constexpr int64_t kMinWmaBitrateBps = 24000;
// Chunk size for codecs that take frames of any length.
constexpr int kFreeFrameSamples = 1024;

// Nearest rate of a 0-terminated list; a tie goes to the higher rate.
int NearestRate(const int* rates, int wanted) {
    // Starts at the first entry, so a list holding only the 0 end gives 0.
    int best = rates[0];
    for (const int* rate = rates; *rate; ++rate) {
        const int distance = std::abs(*rate - wanted);
        const int bestDistance = std::abs(best - wanted);
        // With the FLV list and 32000 wanted: 44100 is 12100 away and 22050 is 9950 away, so
        // 22050; for 33075 both are 11025 away and 44100 wins.
        if (distance < bestDistance || (distance == bestDistance && *rate > best))
            best = *rate;
    }
    return best;
}

} // namespace

TMusicSettings ChooseMusicSettings(const TVideoFormatInfo& format, const AVCodec& codec,
                                   const TVideoOutputConfig& config) {
    TMusicSettings settings;
    const int wantedRate = config.SampleRate > 0 ? config.SampleRate : kDefSampleRate;
    const bool flv = format.Muxer && std::strcmp(format.Muxer, "flv") == 0;
    // FLV's own list replaces the codec's, as its header can name no other MP3 rate.
    const int* rates = flv ? kFlvSampleRates : codec.supported_samplerates;
    settings.SampleRate = rates ? NearestRate(rates, wantedRate)
                                : std::clamp(wantedRate, kMinSampleRate, kMaxSampleRate);
    // Only mono or stereo: 6 becomes 2, and 0 or below takes the default of 2.
    settings.Channels = config.Channels > 0 ? std::clamp(config.Channels, 1, 2) : kDefChannels;
    settings.BitrateBps = config.AudioBitrate > 0 ? config.AudioBitrate : kDefBitrateBps;
    if (codec.id == AV_CODEC_ID_WMAV2)
        settings.BitrateBps = std::max(settings.BitrateBps, kMinWmaBitrateBps);
    return settings;
}

TMusicEncoder::TMusicEncoder(const TVideoFormatInfo& format, const TVideoOutputConfig& config,
                             bool globalHeader)
    : FPacket(av_packet_alloc()) {
    // A format without an audio codec searches for "" and fails with that empty name in the
    // message.
    const char* name = format.AudioCodec ? format.AudioCodec : "";
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec)
        ThrowMergeError("Cannot find audio encoder", name, AVERROR_ENCODER_NOT_FOUND);
    FContext.reset(avcodec_alloc_context3(codec));
    if (!FContext || !FPacket)
        ThrowMergeError("Cannot open audio encoder", name, AVERROR(ENOMEM));
    const TMusicSettings settings = ChooseMusicSettings(format, *codec, config);
    AVCodecContext* context = FContext.get();
    // The codec's first listed format; codecs that list none get planar float.
    context->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    context->sample_rate = settings.SampleRate;
    av_channel_layout_default(&context->ch_layout, settings.Channels);
    context->bit_rate = settings.BitrateBps;
    // One tick per sample, so a frame's pts counts samples.
    context->time_base = AVRational{1, settings.SampleRate};
    // Needed when the container keeps codec headers apart, as TMergeOutput::NeedsGlobalHeader
    // reports.
    if (globalHeader)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int rc = avcodec_open2(context, codec, nullptr);
    if (rc < 0)
        ThrowMergeError("Cannot open audio encoder", name, rc);
}

const char* TMusicEncoder::CodecName() const {
    return FContext->codec->name;
}

TMusicFormat TMusicEncoder::InputFormat() const {
    // The shape a TMusicDecoder must resample to for this encoder.
    return TMusicFormat{FContext->sample_rate, FContext->ch_layout.nb_channels,
                        FContext->sample_fmt};
}

int TMusicEncoder::FrameSamples() const {
    const bool anyLength = FContext->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    // A fixed frame size is kept; codecs that take any size or give none get 1024-sample chunks.
    return FContext->frame_size > 0 && !anyLength ? FContext->frame_size : kFreeFrameSamples;
}

bool TMusicEncoder::TakesShortLastFrame() const {
    const int shortOk = AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    // Whether the final frame may hold fewer than FrameSamples samples; otherwise the caller must
    // fill it to full size.
    return FContext->frame_size <= 0 || (FContext->codec->capabilities & shortOk);
}

TAVFramePtr TMusicEncoder::NewFrame() const {
    TAVFramePtr frame(av_frame_alloc());
    if (!frame)
        ThrowMergeError("Cannot open audio encoder", CodecName(), AVERROR(ENOMEM));
    frame->format = FContext->sample_fmt;
    frame->sample_rate = FContext->sample_rate;
    frame->nb_samples = FrameSamples();
    const int rc = av_channel_layout_copy(&frame->ch_layout, &FContext->ch_layout);
    if (rc < 0 || av_frame_get_buffer(frame.get(), 0) < 0)
        ThrowMergeError("Cannot open audio encoder", CodecName(), AVERROR(ENOMEM));
    return frame;
}

void TMusicEncoder::Encode(const AVFrame* frame, const TPacketSink& sink) {
    // A null frame starts the flush; the loop below then collects the delayed packets until EOF.
    int rc = avcodec_send_frame(FContext.get(), frame);
    if (rc < 0)
        ThrowMergeError("Cannot encode music with", CodecName(), rc);
    while (true) {
        rc = avcodec_receive_packet(FContext.get(), FPacket.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return;
        if (rc < 0)
            ThrowMergeError("Cannot encode music with", CodecName(), rc);
        // The sink gets each packet before it is unreferenced here, so it must take the reference
        // or be done with the data on return.
        sink(FPacket.get());
        av_packet_unref(FPacket.get());
    }
}

} // namespace loopconv
