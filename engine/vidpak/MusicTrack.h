#pragma once

#include "vidpak/MusicEncoder.h"
#include "vidpak/MusicSource.h"

#include <atomic>

namespace loopconv {

// The merged audio track: music samples encoded frame by frame, never past the video's end.
class TMusicTrack {
public:
    // durationUs is the video's length in Unit_Nano; the track ends there at the latest.
    TMusicTrack(TMusicEncoder& encoder, TMusicSource& source, int64_t durationUs);

    // Encodes the music up to timeUs (the video's muxing position) into sink.
    void EncodeUntil(int64_t timeUs, const TMusicEncoder::TPacketSink& sink);
    // Encodes the rest up to the end and drains the encoder; false when stopped first (a video
    // whose time stamps jump far ahead would otherwise take hours of music to reach its end).
    bool Finish(const TMusicEncoder::TPacketSink& sink, const std::atomic<bool>& stopped);

private:
    void EncodeNextFrame(const TMusicEncoder::TPacketSink& sink);

    TMusicEncoder& FEncoder;
    TMusicSource& FSource;
    TAVFramePtr FFrame;
    int FFrameSamples;
    int64_t FEndSample;
    int64_t FSentSamples = 0;
    bool FEnded = false;
};

} // namespace loopconv
