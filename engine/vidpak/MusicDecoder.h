#pragma once

#include "vidpak/FFHandles.h"

#include <functional>
#include <string>

namespace loopconv {

// The sample layout all music is resampled to: what the audio encoder takes.
struct TMusicFormat {
    int SampleRate = 0;
    int Channels = 0;
    AVSampleFormat SampleFormat = AV_SAMPLE_FMT_NONE;
};

// A note for the log that changes no outcome.
using TMergeWarning = std::function<void(const std::string& text)>;

// Decodes the audio stream of one music file and resamples it to the target format.
// The constructor opens the file and its decoder, so a missing or unreadable file fails there.
// A damaged packet costs its samples only, as in players; warn hears of it.
class TMusicDecoder {
public:
    TMusicDecoder(std::string fileName, const TMusicFormat& target, TMergeWarning warn = {});
    ~TMusicDecoder();
    TMusicDecoder(const TMusicDecoder&) = delete;
    TMusicDecoder& operator=(const TMusicDecoder&) = delete;

    // Appends the samples of the next packet to fifo; false once the file is used up (its last
    // samples are then in the fifo).
    bool DecodeInto(AVAudioFifo* fifo);

private:
    void OpenDecoder();
    void ReceiveFrames(AVAudioFifo* fifo);
    void PrepareResampler(const AVFrame* frame, AVAudioFifo* fifo);
    void Resample(const AVFrame* frame, AVAudioFifo* fifo); // nullptr drains the resampler
    void SkipDamaged(int code);

    std::string FFileName;
    TMusicFormat FTarget;
    TMergeWarning FWarn;
    int FSkippedPackets = 0;
    TAVInputPtr FInput;
    TAVCodecContextPtr FDecoder;
    TSwrContextPtr FResampler;
    TAVPacketPtr FPacket;
    TAVFramePtr FFrame;
    int FStreamIndex = -1;
    bool FFinished = false;
    // The input shape FResampler was set up for; decoders may change it mid-stream.
    AVChannelLayout FInLayout{};
    AVSampleFormat FInFormat = AV_SAMPLE_FMT_NONE;
    int FInRate = 0;
};

} // namespace loopconv
