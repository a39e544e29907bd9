/*
 * Tests that load GIFs built in memory and check what TGIFImage reports: screen size, frame count,
 * background colour, each frame's indices, colour table, bitmap, mask, disposal, delay and
 * clipping to the screen. Most cases describe a file as a TTestGif, encode it with EncodeTestGif
 * and load it with LoadGif. Byte layouts that encoder will not write are put together record by
 * record with TGifBytes. The helpers below build frames in which a pixel's index depends on its
 * position, so a misplaced pixel changes the compared vectors, and they compute the indices
 * expected for any on-screen rectangle.
 */
#include "GifBytes.h"
#include "TestGif.h"

#include "gifpak/GifImage.h"

#include <gtest/gtest.h>

using namespace loopconv;
using namespace testing_support;

namespace {

// Copies only the on-screen rectangle's indices, width times height bytes, row by row. The width
// is cast to size_t before the multiply, so the product is formed in size_t. For a frame clipped
// to 3 x 6 it returns 18 bytes.
std::vector<uint8_t> IndicesOf(const TGIFSubImage& frame) {
    const size_t size = size_t(frame.ScreenRect().Width()) * frame.ScreenRect().Height();
    return {frame.Indices(), frame.Indices() + size};
}

// A width x height frame whose pixel (x, y) has index x + 10 y, so any misplaced pixel shows.
TTestFrame NumberedFrame(int left, int top, int width, int height) {
    // Starts from a solid frame of index 0 and overwrites every pixel, with the row offset y *
    // width taken in size_t. Values stay distinct only while the width is at most 10 and x + 10 y
    // stays below 256. For example, width 3 and height 25 give at most 2 + 240 = 242.
    TTestFrame frame = SolidFrame(left, top, width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.Indices[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(x + 10 * y);
    return frame;
}

// The part of a NumberedFrame at (left, top) that lies in the rectangle, row by row.
std::vector<uint8_t> NumberedIndices(int frameLeft, int frameTop, const TRect& rect) {
    // Applies the NumberedFrame formula to each pixel of rect, given in screen coordinates, by
    // subtracting the frame's origin. An empty rect, with Right <= Left or Bottom <= Top, yields
    // an empty vector. Example: for a frame at (0, 2) and rect {0, 2, 3, 8}, screen row 2 gives 0,
    // 1, 2 and row 3 gives 10, 11, 12.
    std::vector<uint8_t> indices;
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            indices.push_back(static_cast<uint8_t>(x - frameLeft + 10 * (y - frameTop)));
    return indices;
}

// Entry i has red, green and blue all equal to i, so 256 entries give every 8-bit index that
// NumberedFrame produces its own colour.
std::vector<uint32_t> GreyPalette(int count) {
    std::vector<uint32_t> palette;
    for (int i = 0; i < count; ++i)
        palette.push_back(static_cast<uint32_t>(i) * 0x010101);
    return palette;
}

// Written as 0xRRGGBB. The tests expect Colors() and PixelBGRA to return them with 0xFF alpha
// added, and TColor to return them with red and blue swapped.
const std::vector<uint32_t> kRGBW = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

} // namespace

// The first frame covers the 4 x 3 screen with indices cycling 0..3 in pixel order. The second is
// a 2 x 2 frame of index 3 at (1, 1). Background index 2 picks the third table entry.
TEST(GifImage, DecodesScreenFramesAndColours) {
    TTestGif gif{4, 3, kRGBW, 2, {}};
    TTestFrame first = SolidFrame(0, 0, 4, 3, 0);
    for (size_t i = 0; i < first.Indices.size(); ++i)
        first.Indices[i] = static_cast<uint8_t>(i % 4);
    gif.Frames = {first, SolidFrame(1, 1, 2, 2, 3)};
    TGIFImage image = LoadGif(EncodeTestGif(gif));

    EXPECT_EQ(image.Width(), 4);
    EXPECT_EQ(image.Height(), 3);
    ASSERT_EQ(image.GetCount(), 2);
    EXPECT_EQ(image.GetBackgroundColorEx(), TColor{0xFF0000}); // blue as 0x00BBGGRR
    EXPECT_TRUE(image.DecodeWarning().empty());

    TGIFSubImage& frame = image.GetImage(0);
    EXPECT_EQ(IndicesOf(frame), first.Indices);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frame.Colors()[i], 0xFF000000 | kRGBW[i]) << i;
    // Colors() can be read up to index 255. Entries past the 4-entry table hold GIFMissingColor,
    // not black.
    EXPECT_EQ(frame.Colors()[4], GIFMissingColor) << "past the table";
    EXPECT_EQ(frame.Colors()[255], GIFMissingColor);
    // The bitmap has the frame's size, and each pixel is its index looked up through Colors(). The
    // expression (y * 4 + x) % 4 repeats the way first.Indices was filled.
    const TBitmap& bitmap = frame.GetBitmap();
    ASSERT_EQ(bitmap.Width(), 4);
    ASSERT_EQ(bitmap.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bitmap.PixelBGRA(x, y), 0xFF000000 | kRGBW[(y * 4 + x) % 4]) << x << "," << y;

    const TGIFSubImage& second = image.GetImage(1);
    // GetBoundsRect gives the declared rectangle as left, top, right, bottom, so the 2 x 2 frame
    // at (1, 1) ends at 3 in both directions.
    const TRect rect = second.GetBoundsRect();
    EXPECT_EQ((std::vector<int>{rect.Left, rect.Top, rect.Right, rect.Bottom}),
              (std::vector<int>{1, 1, 3, 3}));
    EXPECT_EQ(IndicesOf(second), std::vector<uint8_t>(4, 3));
}

// Every case gives the frame a local table, so the expected background has to come from the global
// table alone. Colours come back as 0x00BBGGRR: 0x405060 reads as 0x605040. A missing entry or a
// missing table gives 0.
TEST(GifImage, BackgroundColourFromTheGlobalTable) {
    struct TCase {
        const char* Name;
        std::vector<uint32_t> Palette;
        int BackgroundIndex;
        TColor Expected;
    } cases[] = {
        {"index in the table", {0x102030, 0x405060}, 1, 0x605040},
        {"index past the table is black", {0x102030, 0x405060}, 7, 0x000000},
        {"no global table is black", {}, 1, 0x000000},
    };
    for (const auto& c : cases) {
        TTestGif gif{2, 2, c.Palette, c.BackgroundIndex, {SolidFrame(0, 0, 2, 2, 0)}};
        // Index 1 of this local table has a different colour, so a background taken from it would
        // fail the first case.
        gif.Frames[0].LocalPalette = {0xABCDEF, 0x123456};
        EXPECT_EQ(LoadGif(EncodeTestGif(gif)).GetBackgroundColorEx(), c.Expected) << c.Name;
    }
}

// The middle frame carries a 2-entry local table, and the frames before and after it carry none,
// so each of them must use the 4-entry global table.
TEST(GifImage, LocalTablesApplyToTheirFrameOnly) {
    // Written by hand: giflib's encoder leaks a local table that a frame without one follows.
    const auto bytes = TGifBytes()
                           .Screen(2, 1, kRGBW)
                           .Image(0, 0, 2, 1, {1, 1})
                           .Image(0, 0, 2, 1, {1, 1}, {0x112233, 0x445566})
                           .Image(0, 0, 2, 1, {1, 1})
                           .Trailer()
                           .Bytes();
    TGIFImage image = LoadGif(bytes);

    ASSERT_EQ(image.GetCount(), 3);
    EXPECT_EQ(image.GetImage(1).Colors()[1], 0xFF445566u);
    EXPECT_EQ(image.GetImage(1).Colors()[2], GIFMissingColor) << "past the 2-entry local table";
    EXPECT_EQ(image.GetImage(1).GetBitmap().PixelBGRA(0, 0), 0xFF445566u);
    EXPECT_EQ(image.GetImage(2).Colors()[1], 0xFF00FF00u)
        << "the next frame is back on the global table";
    // Frames without a table of their own share the global one instead of copying it.
    EXPECT_EQ(&image.GetImage(0).Colors(), &image.GetImage(2).Colors());
}

// Neither the screen nor the frame has a colour table. Indices, including 200, still decode
// unchanged, every pixel's colour is GIFMissingColor and the background reads 0.
TEST(GifImage, NoColourTableAtAllGivesTheMissingColour) {
    const auto bytes = TGifBytes().Screen(2, 2).Image(0, 0, 2, 2, {0, 1, 2, 200}).Trailer().Bytes();
    TGIFImage image = LoadGif(bytes);
    ASSERT_EQ(image.GetCount(), 1);
    TGIFSubImage& frame = image.GetImage(0);
    EXPECT_EQ(IndicesOf(frame), (std::vector<uint8_t>{0, 1, 2, 200}));
    for (int x = 0; x < 2; ++x)
        EXPECT_EQ(frame.GetBitmap().PixelBGRA(x, 1), GIFMissingColor);
    EXPECT_EQ(image.GetBackgroundColorEx(), TColor{0});
}

// Interlaced rows arrive in four passes; heights below and between the pass steps leave some
// passes empty or short.
TEST(GifImage, DeinterlacesFramesOfEveryHeight) {
    // The heights include ones smaller than the pass steps, counts that fall between them, and
    // multiples of 8 with one added. Width 3 with x + 10 y makes every row distinct, so a row
    // placed by the wrong pass fails the comparison.
    for (int height : {1, 2, 3, 4, 5, 7, 8, 9, 11, 16, 17, 25}) {
        TTestFrame frame = NumberedFrame(0, 0, 3, height);
        frame.Interlace = true;
        TTestGif gif{3, height, GreyPalette(256), 0, {frame}};
        TGIFImage image = LoadGif(EncodeTestGif(gif));
        ASSERT_EQ(image.GetCount(), 1) << height;
        EXPECT_EQ(IndicesOf(image.GetImage(0)), frame.Indices) << "height " << height;
    }
}

// An 11-row interlaced frame at top 2 on an 8-row screen shows only screen rows 2..7, which is 6
// rows, while GetBounds(4) still reports the declared 11. Rows have to be put in order before the
// frame is cut, or rows from a later pass would land in the visible part.
TEST(GifImage, DeinterlacesBeforeClippingAtTheBottom) {
    TTestFrame frame = NumberedFrame(0, 2, 3, 11);
    frame.Interlace = true;
    TTestGif gif{3, 8, GreyPalette(256), 0, {frame}};
    const TGIFImage image = LoadGif(EncodeTestGif(gif));
    const TGIFSubImage& clipped = image.GetImage(0);
    EXPECT_EQ(clipped.GetBounds(4), 11);
    EXPECT_EQ(clipped.ScreenRect().Height(), 6);
    // Screen rows 2..7 are frame rows 0..5, so the expected bytes are 0, 1, 2, then 10, 11, 12, up
    // to 50, 51, 52.
    EXPECT_EQ(IndicesOf(clipped), NumberedIndices(0, 2, {0, 2, 3, 8}));
}

// A frame keeps its declared place and size (its time depends on them); what is drawn is the
// part on the screen.
TEST(GifImage, ClipsFramesToTheScreen) {
    // Expected is the on-screen part as left, top, right, bottom on an 8 x 6 screen. Left and top
    // are clamped to the screen size, so a frame that starts past an edge has zero width and
    // height. For example, "wholly below" becomes left 0, top 6. Only Left, Top, Width() and
    // Height() are compared.
    struct TCase {
        const char* Name;
        int Left, Top, Width, Height;
        TRect Expected;
    } cases[] = {
        {"inside", 1, 1, 3, 2, {1, 1, 4, 3}},
        {"covers the screen exactly", 0, 0, 8, 6, {0, 0, 8, 6}},
        {"overhangs the right", 6, 1, 4, 2, {6, 1, 8, 3}},
        {"overhangs the bottom", 1, 4, 3, 5, {1, 4, 4, 6}},
        {"overhangs right and bottom", 5, 3, 9, 9, {5, 3, 8, 6}},
        {"larger than the screen", 0, 0, 20, 20, {0, 0, 8, 6}},
        {"wholly right of the screen", 8, 0, 2, 2, {8, 0, 8, 0}},
        {"wholly below the screen", 0, 7, 2, 2, {0, 6, 0, 6}},
        {"far off at the largest offsets", 65535, 65535, 3, 3, {8, 6, 8, 6}},
    };
    for (const auto& c : cases) {
        TTestGif gif{8, 6, GreyPalette(256), 0, {}};
        // The trailing 1 x 1 frame of index 7 shows whether reading continues at the right place
        // after a clipped or off-screen frame.
        gif.Frames = {NumberedFrame(c.Left, c.Top, c.Width, c.Height), SolidFrame(0, 0, 1, 1, 7)};
        TGIFImage image = LoadGif(EncodeTestGif(gif));
        ASSERT_EQ(image.GetCount(), 2) << c.Name;
        const TGIFSubImage& frame = image.GetImage(0);
        const TRect& e = c.Expected;
        // GetBounds(1) to GetBounds(4) return the declared left, top, width and height, whatever
        // was cut. For example, "overhangs the right" keeps width 4 though only columns 6 and 7
        // are drawn.
        EXPECT_EQ((std::vector<int>{frame.GetBounds(1), frame.GetBounds(2), frame.GetBounds(3),
                                    frame.GetBounds(4)}),
                  (std::vector<int>{c.Left, c.Top, c.Width, c.Height}))
            << c.Name;
        const TRect r = frame.ScreenRect();
        EXPECT_EQ((std::vector<int>{r.Left, r.Top, r.Width(), r.Height()}),
                  (std::vector<int>{e.Left, e.Top, e.Width(), e.Height()}))
            << c.Name;
        // In the zero-area cases NumberedIndices returns nothing, which matches the empty
        // IndicesOf.
        EXPECT_EQ(IndicesOf(frame), NumberedIndices(c.Left, c.Top, e)) << c.Name;
        EXPECT_EQ(image.GetImage(1).Indices()[0], 7) << c.Name << ": the next frame still decodes";
    }
}

// Frames 1..3 declare a zero width or height. The first two carry an empty LZW stream and the
// third has no data block at all. Each still counts as a frame and has an empty bitmap, and frame
// 4 after them must still decode its two pixels with no warning.
TEST(GifImage, KeepsFramesOfZeroSize) {
    const auto bytes = TGifBytes()
                           .Screen(4, 4, kRGBW)
                           .Image(0, 0, 2, 1, {1, 2})
                           .ImageData(1, 1, 0, 3, 2, EmptyLzwData())
                           .ImageData(1, 1, 3, 0, 2, EmptyLzwData())
                           .ImageData(0, 0, 0, 0, 2, {}) // no data block at all
                           .Image(2, 2, 2, 1, {3, 0})
                           .Trailer()
                           .Bytes();
    TGIFImage image = LoadGif(bytes);
    ASSERT_EQ(image.GetCount(), 5);
    for (int i = 1; i <= 3; ++i) {
        TGIFSubImage& empty = image.GetImage(i);
        EXPECT_TRUE(empty.GetBounds(3) == 0 || empty.GetBounds(4) == 0) << i;
        EXPECT_EQ(empty.ScreenRect().Width() * empty.ScreenRect().Height(), 0) << i;
        EXPECT_TRUE(empty.GetBitmap().Empty()) << i;
    }
    EXPECT_EQ(IndicesOf(image.GetImage(4)), (std::vector<uint8_t>{3, 0}));
    EXPECT_TRUE(image.DecodeWarning().empty());
}

// There are four frames. The first has transparent index 1, which two pixels use. The second has
// no transparent index. The third declares index 3, which no pixel uses. The fourth declares 255,
// past the 4-entry table.
TEST(GifImage, TransparencyMakesAMask) {
    TTestGif gif{3, 1, kRGBW, 0, {}};
    TTestFrame transparent = SolidFrame(0, 0, 3, 1, 0);
    transparent.Indices = {0, 1, 1};
    transparent.TransparentIndex = 1;
    TTestFrame unused = SolidFrame(0, 0, 3, 1, 2);
    unused.TransparentIndex = 3;
    TTestFrame pastTable = SolidFrame(0, 0, 3, 1, 2);
    pastTable.TransparentIndex = 255;
    gif.Frames = {transparent, SolidFrame(0, 0, 3, 1, 2), unused, pastTable};
    TGIFImage image = LoadGif(EncodeTestGif(gif));
    ASSERT_EQ(image.GetCount(), 4);

    TGIFSubImage& frame = image.GetImage(0);
    EXPECT_TRUE(frame.Transparent());
    EXPECT_EQ(frame.TransparentIndex(), 1);
    const TMask* mask = frame.Mask();
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->Width(), 3);
    // The mask marks with 1 the pixels whose index is the transparent one, here x = 1 and x = 2.
    EXPECT_EQ((std::vector<int>{mask->At(0, 0), mask->At(1, 0), mask->At(2, 0)}),
              (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(frame.GetBitmap().PixelBGRA(1, 0), 0xFF00FF00u) << "the colour stays in the bitmap";
    // After ReleaseBitmap, Mask() must return a mask again with the same content.
    frame.ReleaseBitmap();
    ASSERT_NE(frame.Mask(), nullptr);
    EXPECT_EQ(frame.Mask()->At(2, 0), 1) << "made again after a release";

    TGIFSubImage& opaque = image.GetImage(1);
    EXPECT_FALSE(opaque.Transparent());
    // -1 is how TransparentIndex reports a frame that has none.
    EXPECT_EQ(opaque.TransparentIndex(), -1);
    EXPECT_EQ(opaque.Mask(), nullptr);

    // A declared index counts even when no pixel (or no colour) has it.
    for (int i : {2, 3}) {
        TGIFSubImage& declared = image.GetImage(i);
        EXPECT_TRUE(declared.Transparent()) << i;
        ASSERT_NE(declared.Mask(), nullptr) << i;
        EXPECT_EQ(declared.Mask()->At(0, 0), 0) << i;
    }
}

// Each frame gets its own control block with delay 10 and a disposal equal to its position. Frames
// 0..3 must report their own number and the rest report 0.
TEST(GifImage, ReportsDisposalAsGif89aNumbersIt) {
    const int expected[8] = {0, 1, 2, 3, 0, 0, 0, 0}; // 4..7 are undefined
    TGifBytes bytes;
    bytes.Screen(1, 1, kRGBW);
    for (int disposal = 0; disposal < 8; ++disposal)
        bytes.Control(10, disposal).Image(0, 0, 1, 1, {0});
    TGIFImage image = LoadGif(bytes.Trailer().Bytes());
    ASSERT_EQ(image.GetCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(image.GetImage(i).DisposalEx(), expected[i]) << "disposal " << i;
}

// Delays of 0 and 1 centiseconds report 10. Delays of 2 and above, up to 65535, come back
// unchanged. A frame without a control block reports 10 whatever DelayCs was set to.
TEST(GifImage, ReportsDelaysAsViewersPlayThem) {
    struct TCase {
        int DelayCs;
        bool WithControlBlock;
        int Expected;
    } cases[] = {
        {0, true, 10}, {1, true, 10},        {2, true, 2},
        {7, true, 7},  {65535, true, 65535}, {50, false, 10},
    };
    TTestGif gif{1, 1, kRGBW, 0, {}};
    for (const auto& c : cases) {
        gif.Frames.push_back(SolidFrame(0, 0, 1, 1, 0, c.DelayCs));
        gif.Frames.back().WithControlBlock = c.WithControlBlock;
    }
    TGIFImage image = LoadGif(EncodeTestGif(gif));
    ASSERT_EQ(image.GetCount(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(image.GetImage(static_cast<int>(i)).DelayEx(), cases[i].Expected)
            << "delay " << cases[i].DelayCs
            << (cases[i].WithControlBlock ? "" : " without control block");
}

// Frame 0 follows two control blocks and takes every field from the second: delay 7, disposal 2,
// transparent index 1. Frame 1 has none and gets delay 10, disposal 0 and no transparency, so
// nothing carries over from the previous frame. Frame 2 keeps delay 30 and disposal 3 from the
// well-formed block, because the block with size byte 3 after it is dropped.
TEST(GifImage, LastControlBlockBeforeAFrameWins) {
    const std::vector<uint8_t> shortControl = {0x21, 0xF9, 3, 0x08, 99, 0, 0};
    const auto bytes = TGifBytes()
                           .Screen(1, 1, kRGBW)
                           .Control(5, 1)
                           .Control(7, 2, 1)
                           .Image(0, 0, 1, 1, {0})
                           .Image(0, 0, 1, 1, {0}) // none of its own
                           .Control(30, 3)
                           .Raw(shortControl) // malformed: ignored
                           .Image(0, 0, 1, 1, {0})
                           .Trailer()
                           .Bytes();
    TGIFImage image = LoadGif(bytes);
    ASSERT_EQ(image.GetCount(), 3);
    const TGIFSubImage& first = image.GetImage(0);
    EXPECT_EQ(first.DelayEx(), 7);
    EXPECT_EQ(first.DisposalEx(), 2);
    EXPECT_EQ(first.TransparentIndex(), 1);
    const TGIFSubImage& second = image.GetImage(1);
    EXPECT_EQ(second.DelayEx(), 10);
    EXPECT_EQ(second.DisposalEx(), 0);
    EXPECT_EQ(second.TransparentIndex(), -1);
    EXPECT_EQ(image.GetImage(2).DelayEx(), 30);
    EXPECT_EQ(image.GetImage(2).DisposalEx(), 3);
}

// Each successful load replaces the frames and the screen size. A 3-byte file throws EConvertError
// and leaves the previous content, one 5 x 4 frame, in place. Index 19 is that frame's last pixel.
TEST(GifImage, LoadsFromAFileAndReplacesWhatWasLoaded) {
    TTempDir dir;
    WriteTestGif(dir.File("two.gif"),
                 {2, 2, kRGBW, 0, {SolidFrame(0, 0, 2, 2, 1), SolidFrame(0, 0, 1, 1, 2)}});
    WriteTestGif(dir.File("one.gif"), {5, 4, kRGBW, 0, {SolidFrame(0, 0, 5, 4, 3)}});
    WriteBytes(dir.File("bad.gif"), {'G', 'I', 'F'});

    TGIFImage image;
    image.LoadFromFile(dir.File("two.gif"));
    EXPECT_EQ(image.GetCount(), 2);
    image.LoadFromFile(dir.File("one.gif"));
    ASSERT_EQ(image.GetCount(), 1);
    EXPECT_EQ(image.Width(), 5);
    EXPECT_EQ(image.GetImage(0).Indices()[19], 3);
    EXPECT_THROW(image.LoadFromFile(dir.File("bad.gif")), EConvertError);
    EXPECT_EQ(image.GetCount(), 1) << "a failed load keeps the image as it was";
    EXPECT_EQ(image.Width(), 5);
}
