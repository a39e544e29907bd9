/*
 * Checks TGifCompositor, which paints a GIF's frames onto one canvas and keeps a mask in which 1
 * marks pixels that are still transparent. It also checks the preview helpers built on the same
 * rules. Each test describes a small GIF as data, encodes it with EncodeTestGif and loads it
 * through TGIFImage, so the decoder's real output is what gets composed. A compositor takes the
 * GIF and a background colour. InitGifBackup runs before any DrawUpTo, after which Canvas,
 * CanvasMask and CurrentFrame are read. The cases cover transparency, the four disposal values,
 * going back, preparing each frame once, and seeking with few kept states.
 */
#include "GifCompositor.h"
#include "TestGif.h"
#include "gifpak/GifImage.h"

#include <gtest/gtest.h>

using namespace loopconv;
using namespace testing_support;

namespace {

// Palette: 0 red, 1 green, 2 blue, 3 white; the GIF background index is 2 (blue).
constexpr TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;
// Expected wherever no frame has painted, in place of the GIF's own blue background entry.
constexpr TColor kCustom = 0x123456;

TTestGif BaseGif(int width, int height) {
    TTestGif gif;
    gif.Width = width;
    gif.Height = height;
    // TColor keeps its bytes in the reverse order of these palette entries, which is why red is
    // 0xFF0000 here but kRed is 0x0000FF.
    gif.GlobalPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    gif.BackgroundIndex = 2;
    return gif;
}

// Runs the description through the real encoder and loader, so the tests see what decoding
// produces.
TGIFImage Load(const TTestGif& description) {
    const auto bytes = EncodeTestGif(description);
    TGIFImage gif;
    gif.LoadFromMemory(bytes.data(), bytes.size(), "test.gif");
    return gif;
}

// A frame whose left half is colour index 1 and right half transparent (index 3).
TTestFrame HalfTransparent(int width, int height) {
    // Starts all index 3 and paints the left half index 1; for an odd width the middle column
    // stays transparent, because width / 2 rounds down.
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

    // Frame 0's transparent right half leaves the custom background with mask 1, and its opaque
    // green left half sets mask 0.
    compositor.DrawUpTo(0);
    EXPECT_EQ(compositor.Canvas().PixelColor(0, 0), kGreen);
    EXPECT_EQ(compositor.Canvas().PixelColor(3, 0), kCustom); // background shows through
    EXPECT_EQ(compositor.CanvasMask().At(0, 0), 0);
    EXPECT_EQ(compositor.CanvasMask().At(3, 1), 1);

    // Frame 1 covers only the top-left 2x1 in red; pixels outside it keep frame 0's colour and
    // mask.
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
    // Frame 1 is a single opaque pixel at 3,3, yet every mask value must become 0, even where
    // frame 0 left transparency.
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
        {0, kWhite, 0},
        {1, kWhite, 0},
        {2, kCustom, 1},
        {3, kCustom, 1}, // back to what was there before: the initial canvas
    };
    // Frame 1 is entirely transparent, so any change at 0,0 comes from frame 0's disposal alone.
    // Values 0 and 1 keep the white corner, while 2 and 3 return it to the custom background with
    // mask 1.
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
        // Disposal acts only before the next frame, so right after frame 0 every case still shows
        // white.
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
    // Frame 1 paints the whole canvas red. Drawing frame 0 again must rebuild from the initial
    // canvas, so 1,1 goes back to the background rather than staying red.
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
    // The callback counts preparations; three passes over two frames must still total 2.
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
    // Frame 1 is partial and falls back to frame 0. Frame 2 is full and opaque, so it starts
    // fresh, and frame 3, full but transparent, needs frame 2 beneath it. Frame 4 is full. Frame 5
    // follows a full frame that is disposed to background, so it starts at itself.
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
    // Frame 1 is disposed to background, so frame 2's transparent right half shows frame 0's red
    // at 3,0.
    const auto preview = MakeSubImagePreviewBmp(gif, 2, kCustom);
    ASSERT_EQ(preview->Width(), 4);
    EXPECT_EQ(preview->PixelColor(0, 0), kGreen); // frame 2's opaque half
    EXPECT_EQ(preview->PixelColor(3, 0), kRed);   // frame 0 shows through
    // Frame 1's own preview still shows its green, because its disposal applies only after it is
    // shown.
    const auto middle = MakeSubImagePreviewBmp(gif, 1, kCustom);
    EXPECT_EQ(middle->PixelColor(0, 0), kGreen);
    EXPECT_EQ(middle->PixelColor(3, 1), kRed);
}

namespace {

// A frame that changes nothing: all of it the transparent index.
TTestFrame Invisible(int left, int top) {
    TTestFrame frame = SolidFrame(left, top, 1, 1, 3);
    frame.TransparentIndex = 3;
    return frame;
}

TTestFrame WithDisposal(TTestFrame frame, int disposal) {
    frame.Disposal = disposal;
    return frame;
}

// Expected colour and mask value at one canvas position.
struct TPixelCheck {
    int X, Y;
    TColor Color;
    uint8_t Mask;
};

} // namespace

// After a "restore to previous" frame is shown, canvas and mask are what they were before it.
TEST(GifCompositor, RestoreToPreviousBringsBackTheCanvasAndMask) {
    struct TCase {
        const char* Name;
        std::vector<TTestFrame> Frames; // the checks apply once the last one is drawn
        std::vector<TPixelCheck> Checks;
    } cases[] = {
        {"frames differ only if restored",
         {SolidFrame(0, 0, 4, 4, 0), WithDisposal(SolidFrame(0, 0, 2, 2, 1), 3), Invisible(3, 3)},
         {{0, 0, kRed, 0}, {1, 1, kRed, 0}, {3, 3, kRed, 0}}},
        {"first frame: back to the initial canvas, whole mask included",
         {WithDisposal(SolidFrame(0, 0, 2, 2, 1), 3), Invisible(3, 3)},
         {{0, 0, kCustom, 1}, {3, 0, kCustom, 1}, {3, 3, kCustom, 1}}},
        {"after a restore to background",
         {SolidFrame(0, 0, 4, 4, 0), WithDisposal(SolidFrame(0, 0, 2, 2, 1), 2),
          WithDisposal(SolidFrame(1, 1, 2, 2, 2), 3), Invisible(3, 3)},
         {{0, 0, kCustom, 1}, {1, 1, kCustom, 1}, {2, 2, kRed, 0}, {3, 3, kRed, 0}}},
        {"partly off the screen",
         {SolidFrame(0, 0, 4, 4, 0), WithDisposal(SolidFrame(2, 2, 5, 5, 1), 3), Invisible(0, 0)},
         {{3, 3, kRed, 0}, {2, 2, kRed, 0}}},
    };
    // In the third case, frame 1 clears its 2x2 area, then frame 2 restores to previous, so 0,0
    // and 1,1 return to the cleared background while 2,2 keeps frame 0's red. In the fourth case,
    // frame 1 runs past the 4x4 screen, yet the part that overlaps must still be restored.
    for (const auto& c : cases) {
        TTestGif description = BaseGif(4, 4);
        description.Frames = c.Frames;
        TGIFImage gif = Load(description);
        TGifCompositor compositor(gif, kCustom);
        compositor.InitGifBackup();
        // Drawing the last, invisible frame applies the disposal of the frame before it, which is
        // the one the checks look at.
        compositor.DrawUpTo(static_cast<int>(c.Frames.size()) - 1);
        for (const auto& check : c.Checks) {
            EXPECT_EQ(compositor.Canvas().PixelColor(check.X, check.Y), check.Color)
                << c.Name << " at " << check.X << "," << check.Y;
            EXPECT_EQ(compositor.CanvasMask().At(check.X, check.Y), check.Mask)
                << c.Name << " at " << check.X << "," << check.Y;
        }
    }
}

TEST(GifCompositor, PreviewRestoresToPrevious) {
    TTestGif description = BaseGif(4, 4);
    description.Frames = {SolidFrame(0, 0, 4, 4, 0), WithDisposal(SolidFrame(0, 0, 4, 4, 1), 3),
                          Invisible(3, 3)};
    TGIFImage gif = Load(description);
    // Frame 1 covers the screen, but what it restores was drawn before it.
    EXPECT_EQ(FindPriorFullImage(gif, 2), 0);
    // Frame 1 is full and opaque, so its own preview starts there and shows its green.
    EXPECT_EQ(FindPriorFullImage(gif, 1), 1);
    EXPECT_EQ(MakeSubImagePreviewBmp(gif, 2, kCustom)->PixelColor(0, 0), kRed);
    EXPECT_EQ(MakeSubImagePreviewBmp(gif, 1, kCustom)->PixelColor(0, 0), kGreen);
}

// Random access for the preview: going to any frame, backwards too, gives the canvas a
// straight run from the start gives, while only a few states are kept.
TEST(GifCompositor, KeptStatesGiveRandomAccessToAnyFrame) {
    TTestGif description = BaseGif(6, 6);
    // Seventy frames cycle through positions, colours and all four disposal values, and every
    // seventh uses index 1 as transparent, so clears and restores mix throughout.
    for (int i = 0; i < 70; ++i) {
        TTestFrame frame = SolidFrame(i % 5, i % 4, 2, 2, static_cast<uint8_t>(i % 3));
        frame.Disposal = i % 4;
        if (i % 7 == 0)
            frame.TransparentIndex = 1;
        description.Frames.push_back(frame);
    }
    TGIFImage gif = Load(description);
    TGifCompositor seeking(gif, kCustom);
    // Three kept states against 70 frames; the jump list mixes forward and backward moves and
    // reaches both ends.
    seeking.SetKeptStates(3);
    seeking.InitGifBackup();
    seeking.DrawUpTo(69);
    for (const int index : {5, 40, 39, 69, 0, 17, 64, 16, 33, 68}) {
        seeking.DrawUpTo(index);
        // A fresh compositor drawn straight from the start gives the reference canvas for each
        // index.
        TGifCompositor straight(gif, kCustom);
        straight.InitGifBackup();
        straight.DrawUpTo(index);
        ASSERT_EQ(seeking.CurrentFrame(), index);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                ASSERT_EQ(seeking.Canvas().PixelColor(x, y), straight.Canvas().PixelColor(x, y))
                    << "frame " << index << " at " << x << "," << y;
                ASSERT_EQ(seeking.CanvasMask().At(x, y), straight.CanvasMask().At(x, y))
                    << "frame " << index << " at " << x << "," << y;
            }
    }
}
