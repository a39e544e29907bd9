/*
 * Checks how TFrameTimeline turns GIF frame delays into whole video-frame counts, and how it maps
 * video frame numbers back to GIF frames. It also covers the free helpers for replays, durations
 * and still images. Each test calls CalSubFrameNums first and only then reads FrameCounts, Total,
 * VideoFrameCount or FindSubImageIndex, which all depend on the counts it stores. Delays are in
 * hundredths of a second, and a frame whose flag is false gets a count of zero.
 */
#include "FrameTimeline.h"
#include "vidpak/VideoFormat.h"

#include <gtest/gtest.h>

#include <climits>

using namespace loopconv;

namespace {

// Every frame built here has its flag set to true; only the zero-size case writes its frames out
// by hand with false.
std::vector<TGifFrameTiming> Delays(std::initializer_list<int> delaysCs) {
    std::vector<TGifFrameTiming> frames;
    for (int delay : delaysCs)
        frames.push_back({delay, true});
    return frames;
}

// One row: the input frames, the video rate, the speed factor and the expected count for each GIF
// frame.
struct TCountCase {
    const char* Name;
    std::vector<TGifFrameTiming> Frames;
    int FrameRate;
    double Speed;
    std::vector<int32_t> Counts;
};

} // namespace

// Counts come from the rounded running end times, so the video keeps the GIF's play time.
TEST(FrameTimeline, CountsPerGifFrame) {
    // At 25 fps each 10 cs frame is 2.5 video frames, so the running ends are 2.5, 5, 7.5 and 10.
    // Ties round to even, giving ends 2, 5, 8, 10 and counts 2, 3, 3, 2, a pattern that then
    // repeats.
    const std::vector<TGifFrameTiming> twenty10(20, TGifFrameTiming{10, true});
    const TCountCase cases[] = {
        // Ends at 2.5, 7.5 and 8.75 video frames, rounded 2, 8, 9.
        {"worked example", Delays({10, 20, 5}), 25, 1.0, {2, 6, 1}},
        {"speed 0 counts as 1", Delays({10, 20, 5}), 25, 0.0, {2, 6, 1}},
        // Ends 1.25, 3.75, 4.375 round to 1, 4, 4: the last frame is raised to 1.
        {"double speed", Delays({10, 20, 5}), 25, 2.0, {1, 3, 1}},
        {"3.5 rounds up to 4", Delays({14}), 25, 1.0, {4}},
        {"half speed", Delays({10}), 25, 0.5, {5}},
        {"twenty 10 cs frames play 2.0 s", twenty10, 25, 1.0, {2, 3, 3, 2, 2, 3, 3, 2, 2, 3,
                                                               3, 2, 2, 3, 3, 2, 2, 3, 3, 2}},
        {"very high speed keeps one frame each", Delays({10, 500, 3}), 30, 1e9, {1, 1, 1}},
        {"every frame shorter than a video frame",
         Delays({10, 10, 10, 10}),
         25,
         10.0,
         {1, 1, 1, 1}},
        {"delay below the minimum is raised", Delays({1}), 100, 1.0, {2}},
        {"0 cs delay still shows the frame", Delays({0, 10}), 25, 1.0, {1, 2}},
        {"zero-size frame never shown", {{10, true}, {10, false}, {10, true}}, 25, 1.0, {2, 0, 3}},
        {"negative speed still shows each frame", Delays({10}), 25, -1.0, {1}},
    };
    for (const auto& test : cases) {
        TFrameTimeline timeline;
        timeline.CalSubFrameNums(test.Frames, test.FrameRate, test.Speed);
        EXPECT_EQ(timeline.FrameCounts(), test.Counts) << test.Name;
        int32_t sum = 0;
        for (int32_t count : test.Counts)
            sum += count;
        // Total must equal the sum of the per-frame counts.
        EXPECT_EQ(timeline.Total(), sum) << test.Name;
    }
}

TEST(FrameTimeline, TwentyTenCsFramesWithReplaysKeepThePlayTime) {
    TFrameTimeline timeline;
    // The counts sum to 50, so one play at 25 fps is 2.0 s; a replay count of 2 means three plays,
    // 150 frames.
    timeline.CalSubFrameNums(std::vector<TGifFrameTiming>(20, TGifFrameTiming{10, true}), 25, 1.0);
    EXPECT_EQ(timeline.VideoFrameCount(0, 0, 25), 50);  // 2.0 s
    EXPECT_EQ(timeline.VideoFrameCount(0, 2, 25), 150); // 6.0 s
}

TEST(FrameTimeline, FindSubImageIndexFollowsTheCountsAndWraps) {
    TFrameTimeline timeline;
    // Video frames 1 to 2 show GIF frame 0, frames 3 to 8 show frame 1 and frame 9 shows frame 2;
    // numbering then wraps with a period of 9.
    timeline.CalSubFrameNums(Delays({10, 20, 5}), 25, 1.0); // counts 2, 6, 1
    const int expected[] = {0, 0, 1, 1, 1, 1, 1, 1, 2, 0, 0, 1};
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(timeline.FindSubImageIndex(n), expected[n - 1]) << "video frame " << n;
    // 9,000,009 is a multiple of the 9-frame cycle, so it lands on the cycle's last frame, index
    // 2.
    EXPECT_EQ(timeline.FindSubImageIndex(9 * 1000000LL + 9), 2);
}

TEST(FrameTimeline, ZeroCountFramesAreNeverReturned) {
    TFrameTimeline timeline;
    // Only the middle frame is drawable, so every video frame maps to it.
    timeline.CalSubFrameNums({{10, false}, {10, true}, {10, false}}, 25, 1.0);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(timeline.FindSubImageIndex(n), 1);
}

TEST(FrameTimeline, NothingDrawableTerminates) {
    TFrameTimeline timeline;
    // A single undrawable frame gives no counts at all; the lookups still return, giving 0.
    timeline.CalSubFrameNums({{10, false}}, 25, 1.0);
    EXPECT_EQ(timeline.Total(), 0);
    EXPECT_EQ(timeline.VideoFrameCount(0, 0, 25), 0);
    EXPECT_EQ(timeline.FindSubImageIndex(1), 0);
    EXPECT_EQ(timeline.FindSubImageIndex(1000), 0);
}

TEST(FrameTimeline, VideoFrameCountOfOnceReplaysAndDuration) {
    TFrameTimeline timeline;
    timeline.CalSubFrameNums(Delays({10, 20, 5}), 25, 1.0); // total 9
    struct {
        int64_t Duration;
        int32_t LoopTimes;
        int32_t Expected;
    } cases[] = {
        {0, 0, 9},
        {-5, -3, 9},                // negative values count as not set
        {0, 2, 27},                 // two replays
        {Unit_Nano, 2, 25},         // duration wins over replays
        {Unit_Nano / 3, 0, 9},      // 8.33 frames rounded up
        {Unit_Nano / 25 * 7, 0, 7}, // exact multiple stays exact
        {StrToPTS("00:00:01.001"), 0, 26},
    };
    // Unit_Nano is one second here, since 2 * Unit_Nano gives 50 frames at 25 fps. Durations round
    // up to whole frames: 1.001 s is 25.025 frames, giving 26.
    for (const auto& c : cases)
        EXPECT_EQ(timeline.VideoFrameCount(c.Duration, c.LoopTimes, 25), c.Expected)
            << c.Duration << " / " << c.LoopTimes;
}

TEST(FrameTimeline, AbsurdValuesDoNotOverflow) {
    TFrameTimeline timeline;
    // 65535 cs at a million fps is 655,350,000 video frames for one GIF frame. INT32_MAX replays
    // must then clamp at INT32_MAX, and so must an INT64_MAX duration.
    timeline.CalSubFrameNums(Delays({65535}), 1000000, 1.0);
    EXPECT_GT(timeline.Total(), 0);
    EXPECT_EQ(timeline.VideoFrameCount(0, INT32_MAX, 25), INT32_MAX);
    EXPECT_EQ(FramesForDuration(INT64_MAX, 1000), INT32_MAX);
}

TEST(FrameTimeline, StillImageAndLoopSwitch) {
    EXPECT_EQ(StillImageVideoFrameCount(0, 25), 1);
    EXPECT_EQ(StillImageVideoFrameCount(-1, 25), 1);
    EXPECT_EQ(StillImageVideoFrameCount(2 * Unit_Nano, 25), 50);
    // Looping is needed only when either argument is positive; zero and negative values both mean
    // not set.
    EXPECT_FALSE(NeedGifLoop(0, 0));
    EXPECT_FALSE(NeedGifLoop(-1, -1));
    EXPECT_TRUE(NeedGifLoop(1, 0));
    EXPECT_TRUE(NeedGifLoop(0, 1));
}
