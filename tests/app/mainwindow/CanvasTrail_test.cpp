#include "mainwindow/CanvasTrail.h"

#include <gtest/gtest.h>

using namespace loopconv;

namespace {

TBitmap Filled(TColor colour) {
    TBitmap bitmap(4, 2);
    bitmap.Fill(colour);
    return bitmap;
}

// A picture still on screen is never written over when the trail reuses its oldest slot.
TEST(CanvasTrail, KeepsTheLastFramesAndNeverChangesAPictureInUse) {
    TCanvasTrail trail;
    trail.SetCapacity(2);
    const auto shown = trail.Put(0, Filled(0x0000FF));
    trail.Put(1, Filled(0x00FF00));
    trail.Put(2, Filled(0xFF0000)); // frame 0 leaves the trail
    trail.Put(3, Filled(0x00FFFF)); // frame 1's slot, unshared, is reused
    EXPECT_EQ(trail.Find(0), nullptr);
    EXPECT_EQ(trail.Find(1), nullptr);
    ASSERT_NE(trail.Find(2), nullptr);
    EXPECT_EQ(trail.Find(2)->PixelColor(0, 0), 0xFF0000u);
    EXPECT_EQ(trail.Find(3)->PixelColor(3, 1), 0x00FFFFu);
    EXPECT_EQ(shown->PixelColor(0, 0), 0x0000FFu);
}

TEST(CanvasTrail, WithoutCapacityItStillHandsOutTheFrame) {
    TCanvasTrail trail;
    EXPECT_EQ(trail.Put(5, Filled(0x123456))->PixelColor(1, 1), 0x123456u);
    EXPECT_EQ(trail.Find(5), nullptr);
}

} // namespace
