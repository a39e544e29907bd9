#include "GifCompositor.h"
#include "TestGif.h"
#include "gifpak/GifImage.h"

#include <gtest/gtest.h>

using namespace loopconv;
using namespace testing_support;

namespace {

// Palette: 0 red, 1 green, 2 blue, 3 white; the GIF background index is 2 (blue).
constexpr TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;
constexpr TColor kCustom = 0x123456;

TTestGif BaseGif(int width, int height) {
    TTestGif gif;
    gif.Width = width;
    gif.Height = height;
    gif.GlobalPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    gif.BackgroundIndex = 2;
    return gif;
}

TGIFImage Load(const TTestGif& description) {
    const auto bytes = EncodeTestGif(description);
    TGIFImage gif;
    gif.LoadFromMemory(bytes.data(), bytes.size(), "test.gif");
    return gif;
}

// A frame whose left half is colour index 1 and right half transparent (index 3).
TTestFrame HalfTransparent(int width, int height) {
    TTestFrame frame = SolidFrame(0, 0, width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            frame.Indices[y * width + x] = 1;
    frame.TransparentIndex = 3;
    return frame;
}

} // namespace

TEST(GifCompositor, TransparentPixelsKeepEarlierFramesAndTheMaskTracksThem) {
    TTestGif description = BaseGif(4, 2);
    TTestFrame first = HalfTransparent(4, 2);
    description.Frames = {first, SolidFrame(0, 0, 2, 1, 0)};
    description.Frames[1].TransparentIndex = 3; // has transparency, none of it used
    TGIFImage gif = Load(description);
    TGifCompositor compositor(gif, kCustom);
    compositor.InitGifBackup();

    compositor.DrawUpTo(0);
    EXPECT_EQ(compositor.Canvas().PixelColor(0, 0), kGreen);
    EXPECT_EQ(compositor.Canvas().PixelColor(3, 0), kCustom); // background shows through
    EXPECT_EQ(compositor.CanvasMask().At(0, 0), 0);
    EXPECT_EQ(compositor.CanvasMask().At(3, 1), 1);

    compositor.DrawUpTo(1);
    EXPECT_EQ(compositor.Canvas().PixelColor(0, 0), kRed);
    EXPECT_EQ(compositor.Canvas().PixelColor(1, 1), kGreen); // outside frame 1
    EXPECT_EQ(compositor.CanvasMask().At(3, 1), 1);          // still transparent
}

TEST(GifCompositor, OpaqueCornerFrameMakesTheWholeMaskOpaque) {
    TTestGif description = BaseGif(4, 4);
    description.Frames = {HalfTransparent(4, 4), SolidFrame(3, 3, 1, 1, 0)};
    TGIFImage gif = Load(description);
    TGifCompositor compositor(gif, kCustom);
    compositor.InitGifBackup();
    compositor.DrawUpTo(1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(compositor.CanvasMask().At(x, y), 0) << x << "," << y;
    EXPECT_EQ(compositor.Canvas().PixelColor(2, 0), kCustom); // pixels untouched, only the mask
}

TEST(GifCompositor, DisposalRestoresTheRectangleOnlyBeforeTheNextFrame) {
    struct {
        int Disposal;
        TColor CornerAfterSecondFrame;
        uint8_t MaskAfterSecondFrame;
    } cases[] = {
        {0, kWhite, 0}, {1, kWhite, 0}, {2, kCustom, 1},
        {3, kCustom, 1}, // back to what was there before: the initial canvas
    };
    for (const auto& c : cases) {
        TTestGif description = BaseGif(4, 4);
        TTestFrame corner = SolidFrame(0, 0, 2, 2, 3);
        corner.TransparentIndex = 1; // transparent index unused: every pixel opaque
        corner.Disposal = c.Disposal;
        TTestFrame later = SolidFrame(2, 2, 2, 2, 1);
        later.TransparentIndex = 1; // wholly transparent
        description.Frames = {corner, later};
        TGIFImage gif = Load(description);
        TGifCompositor compositor(gif, kCustom);
        compositor.InitGifBackup();
        compositor.DrawUpTo(0);
        EXPECT_EQ(compositor.Canvas().PixelColor(0, 0), kWhite) << c.Disposal;
        compositor.DrawUpTo(1);
        EXPECT_EQ(compositor.Canvas().PixelColor(0, 0), c.CornerAfterSecondFrame) << c.Disposal;
        EXPECT_EQ(compositor.CanvasMask().At(1, 1), c.MaskAfterSecondFrame) << c.Disposal;
    }
}

TEST(GifCompositor, GoingBackRestartsFromTheBackground) {
    TTestGif description = BaseGif(2, 2);
    TTestFrame transparentFirst = SolidFrame(0, 0, 1, 1, 1); // green dot, rest unpainted
    description.Frames = {transparentFirst, SolidFrame(0, 0, 2, 2, 0)};
    TGIFImage gif = Load(description);
    TGifCompositor compositor(gif, kCustom);
    compositor.InitGifBackup();
    compositor.DrawUpTo(1);
    EXPECT_EQ(compositor.Canvas().PixelColor(1, 1), kRed);
    compositor.DrawUpTo(0);
    EXPECT_EQ(compositor.CurrentFrame(), 0);
    EXPECT_EQ(compositor.Canvas().PixelColor(0, 0), kGreen);
    EXPECT_EQ(compositor.Canvas().PixelColor(1, 1), kCustom);
    EXPECT_EQ(compositor.CanvasMask().At(1, 1), 0); // frame 0 has no mask: all opaque
}

TEST(GifCompositor, EachFrameIsPreparedOnceAcrossLoops) {
    TTestGif description = BaseGif(2, 2);
    description.Frames = {SolidFrame(0, 0, 2, 2, 0), SolidFrame(0, 0, 2, 2, 1)};
    TGIFImage gif = Load(description);
    TGifCompositor compositor(gif, kCustom);
    int prepared = 0;
    compositor.SetFramePreparer([&](TGIFSubImage&) { ++prepared; });
    compositor.InitGifBackup();
    for (int pass = 0; pass < 3; ++pass) {
        compositor.DrawUpTo(0);
        compositor.DrawUpTo(1);
    }
    EXPECT_EQ(prepared, 2);
}

TEST(GifCompositor, FindPriorFullImage) {
    TTestGif description = BaseGif(4, 4);
    TTestFrame fullTransparent = HalfTransparent(4, 4);
    TTestFrame fullAfterDisposal = HalfTransparent(4, 4);
    TTestFrame disposedFull = SolidFrame(0, 0, 4, 4, 0);
    disposedFull.Disposal = 2;
    description.Frames = {
        SolidFrame(0, 0, 4, 4, 0), // 0
        SolidFrame(1, 1, 2, 2, 1), // 1: partial
        SolidFrame(0, 0, 4, 4, 3), // 2: full and opaque
        fullTransparent,           // 3: full, transparent, after a frame without disposal 2
        disposedFull,              // 4: full, disposal 2
        fullAfterDisposal,         // 5: full, transparent, after a full disposal-2 frame
    };
    TGIFImage gif = Load(description);
    const int expected[] = {0, 0, 2, 2, 4, 5};
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(FindPriorFullImage(gif, index), expected[index]) << index;
}

TEST(GifCompositor, PreviewComposesFromThePriorFullImage) {
    TTestGif description = BaseGif(4, 2);
    TTestFrame first = SolidFrame(0, 0, 4, 2, 0);
    TTestFrame cleared = SolidFrame(0, 0, 2, 2, 1);
    cleared.Disposal = 2;
    description.Frames = {first, cleared, HalfTransparent(4, 2)};
    description.Frames[2].Left = 0;
    TGIFImage gif = Load(description);
    const auto preview = MakeSubImagePreviewBmp(gif, 2, kCustom);
    ASSERT_EQ(preview->Width(), 4);
    EXPECT_EQ(preview->PixelColor(0, 0), kGreen); // frame 2's opaque half
    EXPECT_EQ(preview->PixelColor(3, 0), kRed);   // frame 0 shows through
    const auto middle = MakeSubImagePreviewBmp(gif, 1, kCustom);
    EXPECT_EQ(middle->PixelColor(0, 0), kGreen);
    EXPECT_EQ(middle->PixelColor(3, 1), kRed);
}
