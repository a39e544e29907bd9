#pragma once

#include "loopconv/VideoFormat.h"
#include "vidpak/FFHandles.h"
#include "vidpak/MusicDecoder.h"

#include <functional>

namespace loopconv {

// What the merged audio track is written with, after the format's limits are applied.
struct TMusicSettings {
    int SampleRate = 0;
    int Channels = 0;
    int64_t BitrateBps = 0;
};

// Settles the config's sample rate, channels and bit rate for the format's muxer and codec:
// 0 means 44100 Hz, stereo, 128 kbps; channels are 1 or 2; the rate becomes the nearest one the
// codec lists (FLV: 44100, 22050 or 11025 Hz); a codec without a list gets 8000 to 48000 Hz;
// WMA 2 gets at least the 24 kbps it needs.
TMusicSettings ChooseMusicSettings(const TVideoFormatInfo& format, const AVCodec& codec,
                                   const TVideoOutputConfig& config);

// The audio encoder of the merge: the format's audio codec, opened with ChooseMusicSettings.
class TMusicEncoder {
public:
    using TPacketSink = std::function<void(AVPacket* packet)>;

    TMusicEncoder(const TVideoFormatInfo& format, const TVideoOutputConfig& config,
                  bool globalHeader);

    const AVCodecContext* Context() const { return FContext.get(); }
    TMusicFormat InputFormat() const;
    int FrameSamples() const;
    // False when every frame must be FrameSamples long, the last one too.
    bool TakesShortLastFrame() const;
    // A frame with room for FrameSamples samples in InputFormat.
    TAVFramePtr NewFrame() const;

    // Encodes frame (nullptr flushes) and hands every packet that is ready to sink; packet time
    // stamps are in Context()->time_base.
    void Encode(const AVFrame* frame, const TPacketSink& sink);

private:
    const char* CodecName() const;

    TAVCodecContextPtr FContext;
    TAVPacketPtr FPacket;
};

} // namespace loopconv
