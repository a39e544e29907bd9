#pragma once

#include <cstdint>
#include <vector>

namespace loopconv {

// What the timing needs of one GIF frame.
struct TGifFrameTiming {
    int DelayCs = 0;       // as the GIF layer reports it (DelayEx)
    bool Drawable = false; // width and height both non-zero
};

// How many video frames each GIF frame occupies at a frame rate and speed, and
// which GIF frame a video frame shows.
class TFrameTimeline {
public:
    // CalSubFrameNums: delays are clamped to the GIF layer's limits; a frame's
    // count is its rounded (half to even) end time in video frames minus the
    // frames already given, and at least one for every drawable frame.
    void CalSubFrameNums(const std::vector<TGifFrameTiming>& frames, int frameRate, double speed);

    const std::vector<int32_t>& FrameCounts() const { return FFrameCounts; }
    int32_t Total() const { return FTotal; }

    // Video frames of the whole output: a duration wins over replays; neither
    // plays once.
    int32_t VideoFrameCount(int64_t duration, int32_t loopTimes, int frameRate) const;
    // The GIF frame that 1-based video frame n shows; 0 when nothing is drawable.
    int FindSubImageIndex(int64_t n) const;

private:
    std::vector<int32_t> FFrameCounts;
    int32_t FTotal = 0;
};

// Video frames of a still image: the duration's worth, or a single frame.
int32_t StillImageVideoFrameCount(int64_t duration, int frameRate);
// Frames needed to fill a duration (in Unit_Nano units) at a frame rate,
// rounded up.
int32_t FramesForDuration(int64_t duration, int frameRate);
bool NeedGifLoop(int64_t duration, int32_t loopTimes);

} // namespace loopconv
