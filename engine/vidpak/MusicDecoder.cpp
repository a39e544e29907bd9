/*
 * Reads one music file packet by packet, decodes its audio stream and resamples every frame to the
 * target format before appending it to the caller's AVAudioFifo. DecodeInto reads a packet and
 * feeds the decoder, ReceiveFrames pulls out the frames, and each frame passes PrepareResampler,
 * which rebuilds FResampler when the input shape changes, and then Resample. At end of file the
 * decoder and then the resampler are flushed so no samples stay behind. Damaged packets are
 * counted and reported, not thrown.
 */
#include "vidpak/MusicDecoder.h"

#include "vidpak/MergeMediaInput.h"

#include "vidpak/MergeError.h"

#include <utility>

namespace loopconv {

TMusicDecoder::TMusicDecoder(std::string fileName, const TMusicFormat& target, TMergeWarning warn)
    : FFileName(std::move(fileName)), FTarget(target), FWarn(std::move(warn)),
      FPacket(av_packet_alloc()), FFrame(av_frame_alloc()) {
    if (!FPacket || !FFrame)
        ThrowMergeError("Cannot decode music file", FFileName, AVERROR(ENOMEM));
    FInput = OpenMergeInput(FFileName, AVMEDIA_TYPE_AUDIO, "music", "audio", FStreamIndex);
    OpenDecoder();
}

TMusicDecoder::~TMusicDecoder() {
    // FInLayout is a plain struct that may own a custom channel map, so it needs an explicit
    // uninit.
    av_channel_layout_uninit(&FInLayout);
}

void TMusicDecoder::SkipDamaged(int code) {
    // One line per file is enough to find the damage; more would flood the log.
    if (++FSkippedPackets == 1 && FWarn)
        FWarn("skipped a damaged packet of music file \"" + FFileName + "\": " + AVErrorText(code));
}

void TMusicDecoder::OpenDecoder() {
    const AVCodecParameters* params = FInput->streams[FStreamIndex]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(params->codec_id);
    if (!codec)
        ThrowMergeError("No decoder for the audio of music file", FFileName,
                        AVERROR_DECODER_NOT_FOUND);
    FDecoder.reset(avcodec_alloc_context3(codec));
    if (!FDecoder)
        ThrowMergeError("Cannot decode music file", FFileName, AVERROR(ENOMEM));
    int rc = avcodec_parameters_to_context(FDecoder.get(), params);
    // Without it the decoder cannot trim an MP3's encoder delay and padding cleanly.
    FDecoder->pkt_timebase = FInput->streams[FStreamIndex]->time_base;
    if (rc >= 0)
        rc = avcodec_open2(FDecoder.get(), codec, nullptr);
    if (rc < 0)
        ThrowMergeError("Cannot decode music file", FFileName, rc);
}

bool TMusicDecoder::DecodeInto(AVAudioFifo* fifo) {
    // Once finished, the input is never read again.
    if (FFinished)
        return false;
    int rc = av_read_frame(FInput.get(), FPacket.get());
    if (rc == AVERROR_EOF) {
        // Flush the decoder's delayed frames, then the resampler's buffered samples.
        avcodec_send_packet(FDecoder.get(), nullptr);
        ReceiveFrames(fifo);
        if (FResampler)
            Resample(nullptr, fifo);
        FFinished = true;
        if (FSkippedPackets > 1 && FWarn)
            FWarn("skipped " + std::to_string(FSkippedPackets) +
                  " damaged packets of music file \"" + FFileName + "\" in all");
        return false;
    }
    if (rc < 0)
        ThrowMergeError("Cannot read music file", FFileName, rc);
    // Packets of other streams add no samples but return true, as the file is not used up.
    if (FPacket->stream_index != FStreamIndex) {
        av_packet_unref(FPacket.get());
        return true;
    }
    rc = avcodec_send_packet(FDecoder.get(), FPacket.get());
    av_packet_unref(FPacket.get());
    // Damaged data costs this packet's samples only; decoding goes on with the next packet.
    if (rc == AVERROR_INVALIDDATA) {
        SkipDamaged(rc);
        return true;
    }
    if (rc < 0)
        ThrowMergeError("Cannot decode music file", FFileName, rc);
    ReceiveFrames(fifo);
    return true;
}

void TMusicDecoder::ReceiveFrames(AVAudioFifo* fifo) {
    while (true) {
        const int rc = avcodec_receive_frame(FDecoder.get(), FFrame.get());
        // EAGAIN means the decoder needs the next packet; EOF comes only after the flush.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return;
        if (rc == AVERROR_INVALIDDATA) {
            SkipDamaged(rc);
            return;
        }
        if (rc < 0)
            ThrowMergeError("Cannot decode music file", FFileName, rc);
        // Checked for every frame, since a decoder may change rate, format or layout mid-stream.
        PrepareResampler(FFrame.get(), fifo);
        Resample(FFrame.get(), fifo);
        av_frame_unref(FFrame.get());
    }
}

void TMusicDecoder::PrepareResampler(const AVFrame* frame, AVAudioFifo* fifo) {
    AVChannelLayout layout{};
    // An unordered layout gives only a channel count; the default order for that count gives the
    // resampler a mapping, so 2 channels become stereo.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout, frame->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&layout, &frame->ch_layout) < 0)
        ThrowMergeError("Cannot decode music file", FFileName, AVERROR(ENOMEM));
    const auto format = static_cast<AVSampleFormat>(frame->format);
    if (FResampler && FInRate == frame->sample_rate && FInFormat == format &&
        av_channel_layout_compare(&FInLayout, &layout) == 0) {
        av_channel_layout_uninit(&layout);
        return;
    }
    if (FResampler)
        Resample(nullptr, fifo);
    av_channel_layout_uninit(&FInLayout);
    // FInLayout takes over layout's allocations; its old ones were released just before.
    FInLayout = layout;
    FInFormat = format;
    FInRate = frame->sample_rate;

    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, FTarget.Channels);
    SwrContext* resampler = nullptr;
    int rc = swr_alloc_set_opts2(&resampler, &outLayout, FTarget.SampleFormat, FTarget.SampleRate,
                                 &FInLayout, FInFormat, FInRate, 0, nullptr);
    // Owned before the check so a failed swr_init still frees it.
    FResampler.reset(resampler);
    if (rc >= 0)
        rc = swr_init(resampler);
    if (rc < 0)
        ThrowMergeError("Cannot resample music file", FFileName, rc);
}

void TMusicDecoder::Resample(const AVFrame* frame, AVAudioFifo* fifo) {
    const int inCount = frame ? frame->nb_samples : 0;
    // An upper bound of output samples for inCount new samples plus those the resampler holds;
    // when draining, 0 means nothing is left.
    const int capacity = swr_get_out_samples(FResampler.get(), inCount);
    if (capacity <= 0)
        return;
    TAVFramePtr out(av_frame_alloc());
    if (!out)
        ThrowMergeError("Cannot resample music file", FFileName, AVERROR(ENOMEM));
    out->format = FTarget.SampleFormat;
    out->sample_rate = FTarget.SampleRate;
    out->nb_samples = capacity;
    av_channel_layout_default(&out->ch_layout, FTarget.Channels);
    int rc = av_frame_get_buffer(out.get(), 0);
    if (rc < 0)
        ThrowMergeError("Cannot resample music file", FFileName, rc);
    rc = swr_convert(FResampler.get(), out->data, capacity,
                     frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inCount);
    if (rc < 0)
        ThrowMergeError("Cannot resample music file", FFileName, rc);
    // rc is the count actually converted, which may be below capacity; a short fifo write means
    // the fifo could not grow.
    if (rc > 0 && av_audio_fifo_write(fifo, reinterpret_cast<void**>(out->data), rc) < rc)
        ThrowMergeError("Cannot resample music file", FFileName, AVERROR(ENOMEM));
}

} // namespace loopconv
