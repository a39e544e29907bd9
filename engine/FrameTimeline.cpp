#include "FrameTimeline.h"

#include "gifpak/GifLimits.h"
#include "vidpak/VideoFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace loopconv {

namespace {

constexpr double kSpeedEpsilon = 1e-12;

int32_t ClampToInt32(long double value) {
    if (!(value > 0)) // also catches NaN
        return 0;
    return value >= static_cast<long double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(value);
}

// A frame's delay in milliseconds, clamped to the GIF layer's limits.
int64_t ClampedDelayMs(int delayCs) {
    return static_cast<int64_t>(std::clamp(delayCs, GIFMinimumDelay, GIFMaximumDelay)) *
           GIFDelayExp;
}

// The video frame (rounded half to even) at which a running time in milliseconds ends.
double RoundedEndFrame(int64_t endMs, int frameRate, double speed) {
    double frames = static_cast<double>(endMs) * frameRate / 1000.0;
    if (std::fabs(speed) > kSpeedEpsilon)
        frames /= speed;
    // nearbyint rounds half to even in the default rounding mode.
    return std::nearbyint(frames);
}

} // namespace

// Rounding each frame's length on its own loses up to half a video frame per GIF frame (10 cs
// frames at 25 fps play 25 % fast); rounding the running end times keeps the GIF's play time.
void TFrameTimeline::CalSubFrameNums(const std::vector<TGifFrameTiming>& frames, int frameRate,
                                     double speed) {
    FFrameCounts.assign(frames.size(), 0);
    int64_t endMs = 0;
    double given = 0; // video frames handed out so far
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i].Drawable)
            continue;
        endMs += ClampedDelayMs(frames[i].DelayCs);
        const double count = RoundedEndFrame(endMs, frameRate, speed) - given;
        // A drawable frame is always shown, even when it ends before a video frame does.
        FFrameCounts[i] = !(count >= 1.0) ? 1 : ClampToInt32(count);
        given += FFrameCounts[i];
    }
    FTotal = ClampToInt32(given);
}

int32_t TFrameTimeline::VideoFrameCount(int64_t duration, int32_t loopTimes, int frameRate) const {
    if (duration > 0)
        return FramesForDuration(duration, frameRate);
    if (loopTimes > 0)
        return ClampToInt32((static_cast<long double>(loopTimes) + 1) * FTotal);
    return FTotal;
}

int TFrameTimeline::FindSubImageIndex(int64_t n) const {
    if (FTotal <= 0)
        return 0;
    const int64_t m = n > FTotal ? (n - 1) % FTotal + 1 : n;
    int64_t sum = 0;
    for (size_t i = 0; i < FFrameCounts.size(); ++i) {
        sum += FFrameCounts[i];
        if (sum >= m)
            return static_cast<int>(i);
    }
    return 0;
}

int32_t FramesForDuration(int64_t duration, int frameRate) {
    const long double frames =
        static_cast<long double>(duration) / Unit_Nano * static_cast<long double>(frameRate);
    return ClampToInt32(std::ceil(frames));
}

int32_t StillImageVideoFrameCount(int64_t duration, int frameRate) {
    return duration > 0 ? FramesForDuration(duration, frameRate) : 1;
}

bool NeedGifLoop(int64_t duration, int32_t loopTimes) {
    return duration > 0 || loopTimes > 0;
}

} // namespace loopconv
