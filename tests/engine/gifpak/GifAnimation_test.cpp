/*
 * Steps a loaded GIF's animation: AdvanceAnimation moves to the next frame, fires OnLoop when it
 * wraps back to frame 0 and then OnPaint with the new frame. It returns the new frame's delay in
 * milliseconds, which is the stored centiseconds times 10, with a delay of 0 played as 10
 * centiseconds. With animation off, or with no frames, a step returns 0 and fires nothing.
 */
#include "GifBytes.h"
#include "TestGif.h"

#include "loopconv/GifImage.h"

#include <gtest/gtest.h>

using namespace loopconv;
using namespace testing_support;

namespace {

// Builds one 2 x 2 frame per delay, each delay in centiseconds, so the length of the list is the
// frame count.
TGIFImage AnimationWithDelays(const std::vector<int>& delaysCs) {
    TTestGif gif{2, 2, {0x000000, 0xFFFFFF}, 0, {}};
    for (int delay : delaysCs)
        gif.Frames.push_back(SolidFrame(0, 0, 2, 2, 1, delay));
    return LoadGif(EncodeTestGif(gif));
}

// Records the callbacks as "paint <n>" and "loop".
struct TEventLog {
    std::vector<std::string> Events;
    void Attach(TGIFImage& image) {
        // Both callbacks capture this, so the log must stay alive for as long as the image can
        // still fire them.
        image.OnPaint = [this](int frame) { Events.push_back("paint " + std::to_string(frame)); };
        image.OnLoop = [this] { Events.push_back("loop"); };
    }
};

} // namespace

TEST(GifAnimation, AdvancesWrapsAndReturnsTheShownFramesDelay) {
    TGIFImage image = AnimationWithDelays({5, 0, 300});
    TEventLog log;
    log.Attach(image);
    ASSERT_TRUE(image.GetAnimate());
    EXPECT_EQ(image.AnimationFrame(), 0);

    std::vector<int> delaysMs;
    for (int i = 0; i < 4; ++i)
        delaysMs.push_back(image.AdvanceAnimation());
    // Traced: frame 1 has delay 0, so 10 cs gives 100 ms; frame 2 gives 300 x 10 = 3000; the wrap
    // to frame 0 gives 5 x 10 = 50.
    EXPECT_EQ(delaysMs, (std::vector<int>{100, 3000, 50, 100})) << "a delay of 0 plays as 10";
    EXPECT_EQ(log.Events,
              (std::vector<std::string>{"paint 1", "paint 2", "loop", "paint 0", "paint 1"}));
    EXPECT_EQ(image.AnimationFrame(), 1);

    image.ResetAnimation();
    EXPECT_EQ(image.AnimationFrame(), 0);
}

TEST(GifAnimation, SingleFrameLoopsOnEveryStep) {
    TGIFImage image = AnimationWithDelays({20});
    TEventLog log;
    log.Attach(image);
    EXPECT_EQ(image.AdvanceAnimation(), 200);
    EXPECT_EQ(image.AdvanceAnimation(), 200);
    EXPECT_EQ(log.Events, (std::vector<std::string>{"loop", "paint 0", "loop", "paint 0"}));
}

TEST(GifAnimation, StandsStillWhenNotAnimatingOrEmpty) {
    TGIFImage image = AnimationWithDelays({5, 5});
    TEventLog log;
    log.Attach(image);
    image.SetAnimate(false);
    EXPECT_EQ(image.AdvanceAnimation(), 0);
    EXPECT_EQ(image.AnimationFrame(), 0);
    image.SetAnimate(true);
    EXPECT_EQ(image.AdvanceAnimation(), 50);
    EXPECT_EQ(image.AnimationFrame(), 1);

    TGIFImage empty;
    log.Attach(empty);
    EXPECT_EQ(empty.AdvanceAnimation(), 0);
    // The empty image fired nothing, so the log holds only the step taken earlier.
    EXPECT_EQ(log.Events, (std::vector<std::string>{"paint 1"}));
}

TEST(GifAnimation, LoadingStartsAgainAtTheFirstFrame) {
    TGIFImage image = AnimationWithDelays({5, 5, 5});
    image.AdvanceAnimation();
    image.AdvanceAnimation();
    ASSERT_EQ(image.AnimationFrame(), 2);
    TTestGif gif{1, 1, {0x000000, 0xFFFFFF}, 0, {SolidFrame(0, 0, 1, 1, 0)}};
    const auto bytes = EncodeTestGif(gif);
    image.LoadFromMemory(bytes.data(), bytes.size(), "next.gif");
    EXPECT_EQ(image.AnimationFrame(), 0);
}
