#pragma once

#include "vidpak/FFHandles.h"
#include "vidpak/FFLogger.h"
#include "vidpak/OutputPlan.h"
#include "vidpak/ProgramStreamTail.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace loopconv {

// One output file: muxer, video stream and opened encoder. Construction checks everything
// and writes nothing; Open creates the file. Runs on the thread that calls Start.
class TFFOutput {
public:
    explicit TFFOutput(const TOutputPlan& plan); // throws EEncodeError
    TFFOutput(const TFFOutput&) = delete;
    TFFOutput& operator=(const TFFOutput&) = delete;

    const TOutputPlan& Plan() const { return FPlan; }
    void Open();                 // creates the file and writes the header
    void Encode(AVFrame* frame); // frame->pts counts frames from 0; the frame is not kept
    void Finish();               // drains the encoder, writes the trailer, closes the file
    int64_t FileSize() const { return FFileSize; } // after Finish

private:
    void ReceivePackets();
    void Write(AVPacket* packet);
    [[noreturn]] void Fail(const std::string& what, int code) const;

    TOutputPlan FPlan;
    TAVOutputPtr FContext;
    AVStream* FStream = nullptr;
    TAVCodecContextPtr FEncoder;
    TAVPacketPtr FPacket;
    std::unique_ptr<TProgramStreamTail> FTail;
    int64_t FFileSize = 0;
    // Last, so they end before the contexts they name.
    std::vector<std::unique_ptr<TFFLogContextRoute>> FLogRoutes;
};

} // namespace loopconv
