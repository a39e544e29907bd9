#pragma once

#include "vidpak/FFHandles.h"

#include <string>

namespace loopconv {

// The video stream of the merge's video file, read packet by packet for stream copy.
class TMergeVideoInput {
public:
    // Opens the file and reads its packets once to learn where the video starts and ends.
    explicit TMergeVideoInput(std::string fileName);

    const AVStream* Stream() const { return FInput->streams[FStreamIndex]; }
    // From the first frame's start to the last frame's end, in Unit_Nano.
    int64_t DurationUs() const;

    // The next packet of the video stream with time stamps set, monotonic, and moved so the
    // video starts at 0 (in Stream()->time_base); false at the end of the file.
    bool Read(AVPacket* packet);

private:
    void Open();
    void ScanTimes();
    bool ReadRaw(AVPacket* packet);
    int64_t PacketDuration(const AVPacket* packet) const;
    int64_t GuessDts(const AVPacket* packet) const;

    std::string FFileName;
    int64_t FPtsDelay = 0; // pts - dts of the last frame stamped with both
    TAVInputPtr FInput;
    int FStreamIndex = -1;
    int64_t FFrameDuration = 1; // stream time base; for packets that carry none
    int64_t FStart = 0;
    int64_t FEnd = 0;
    int64_t FLastDts = AV_NOPTS_VALUE;
    int64_t FLastDuration = 0;
};

} // namespace loopconv
