/*
 * Cuts the music into encoder frames, stamps each with the index of its first sample and feeds it
 * to the encoder, never beyond the video's end sample. EncodeUntil is called as the video
 * advances, and Finish once at the end, which also drains the encoder with a null frame.
 */
#include "vidpak/MusicTrack.h"

#include "vidpak/MergeError.h"

#include <algorithm>

namespace loopconv {

TMusicTrack::TMusicTrack(TMusicEncoder& encoder, TMusicSource& source, int64_t durationUs)
    : FEncoder(encoder), FSource(source), FFrame(encoder.NewFrame()),
      FFrameSamples(encoder.FrameSamples()),
      FEndSample(av_rescale(durationUs, encoder.InputFormat().SampleRate, Unit_Nano)) {}

void TMusicTrack::EncodeUntil(int64_t timeUs, const TMusicEncoder::TPacketSink& sink) {
    // Whole frames are sent, so the track can run up to one frame past timeUs, but never past
    // FEndSample.
    const int64_t until =
        std::min(FEndSample, av_rescale(timeUs, FEncoder.InputFormat().SampleRate, Unit_Nano));
    while (!FEnded && FSentSamples < until)
        EncodeNextFrame(sink);
}

bool TMusicTrack::Finish(const TMusicEncoder::TPacketSink& sink, const std::atomic<bool>& stopped) {
    while (!FEnded && !stopped)
        EncodeNextFrame(sink);
    if (stopped)
        return false;
    FEncoder.Encode(nullptr, sink);
    return true;
}

void TMusicTrack::EncodeNextFrame(const TMusicEncoder::TPacketSink& sink) {
    // Example with 1152-sample frames, FEndSample 10000 and 9216 sent: wanted is 784, a read of
    // 784 sets FEnded, and an encoder that needs full frames gets nothing more, since 9216 + 1152
    // passes 10000.
    const int wanted =
        static_cast<int>(std::min<int64_t>(FFrameSamples, FEndSample - FSentSamples));
    AVFrame* frame = FFrame.get();
    // The encoder may still hold the previous frame's buffer.
    frame->nb_samples = FFrameSamples;
    // A new buffer is sized from nb_samples, hence the full frame length set just above.
    const int rc = av_frame_make_writable(frame);
    if (rc < 0)
        ThrowMergeError("Cannot encode music with", FEncoder.Context()->codec->name, rc);
    const int got = wanted > 0 ? FSource.Read(frame, wanted) : 0;
    FEnded = got < FFrameSamples;
    if (got == 0)
        return;
    int count = got;
    if (got < FFrameSamples && !FEncoder.TakesShortLastFrame()) {
        // Pad a short last frame with silence, unless that would run past the video's end;
        // then the track stops with the last whole frame instead.
        if (FSentSamples + FFrameSamples > FEndSample)
            return;
        const TMusicFormat format = FEncoder.InputFormat();
        av_samples_set_silence(frame->data, got, FFrameSamples - got, format.Channels,
                               format.SampleFormat);
        count = FFrameSamples;
    }
    frame->nb_samples = count;
    frame->pts = FSentSamples;
    FEncoder.Encode(frame, sink);
    FSentSamples += count;
}

} // namespace loopconv
