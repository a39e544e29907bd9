/*
 * Checks StretchBitmap, which resamples a source into a destination that already has the wanted
 * size, and FlattenOverBlack, which scales colour by alpha and makes each pixel opaque. The
 * parameterised cases use four flat quadrants, so each destination corner must keep its source
 * corner's colour and alpha. This is checked for upscaling, downscaling, mixed and extreme ratios.
 * Edge cases cover equal sizes, single pixels and empty bitmaps.
 */
#include "ImagingFixtures.h"

#include "loopconv/BitmapStretch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace loopconv;

namespace {

// Four flat quadrants of different colours and alphas.
TBitmap Quadrants(int width, int height) {
    TBitmap bitmap(width, height);
    const int midX = width / 2;
    const int midY = height / 2;
    // FillRect takes colours with red in the low byte, while PixelBGRA reports 0xAARRGGBB. The
    // fill values carry alpha 0, so the loop below sets alpha itself.
    bitmap.FillRect({0, 0, midX, midY}, 0x000000FF);          // red
    bitmap.FillRect({midX, 0, width, midY}, 0x0000FF00);      // green
    bitmap.FillRect({0, midY, midX, height}, 0x00FF0000);     // blue
    bitmap.FillRect({midX, midY, width, height}, 0x00FFFFFF); // white
    // The left half is opaque and the right half is at 128, so the corners also show that alpha is
    // resampled and not forced opaque.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.ScanLine(y)[x * 4 + 3] = x < midX ? 255 : 128;
    return bitmap;
}

// Compares each byte of 0xAARRGGBB separately, so rounding in one channel is allowed up to the
// tolerance without hiding an error in another.
void ExpectPixelNear(const TBitmap& bitmap, int x, int y, uint32_t expected, int tolerance) {
    const uint32_t pixel = bitmap.PixelBGRA(x, y);
    for (int shift : {0, 8, 16, 24})
        EXPECT_NEAR(static_cast<int>(pixel >> shift & 0xFF),
                    static_cast<int>(expected >> shift & 0xFF), tolerance)
            << "at " << x << "," << y << " channel " << shift / 8;
}

struct TStretchCase {
    int SrcWidth, SrcHeight, DstWidth, DstHeight;
};

std::string CaseName(const TStretchCase& c) {
    return std::to_string(c.SrcWidth) + "x" + std::to_string(c.SrcHeight) + "to" +
           std::to_string(c.DstWidth) + "x" + std::to_string(c.DstHeight);
}

void PrintTo(const TStretchCase& param, std::ostream* out) {
    *out << CaseName(param);
}

class StretchBitmapTest : public testing::TestWithParam<TStretchCase> {};

} // namespace

TEST_P(StretchBitmapTest, CornersKeepTheirQuadrantColours) {
    const TStretchCase& param = GetParam();
    const TBitmap src = Quadrants(param.SrcWidth, param.SrcHeight);
    TBitmap dst(param.DstWidth, param.DstHeight);
    StretchBitmap(src, dst);
    ASSERT_EQ(dst.Width(), param.DstWidth);
    ASSERT_EQ(dst.Height(), param.DstHeight);
    const int right = dst.Width() - 1;
    const int bottom = dst.Height() - 1;
    // Only corners are checked: pixels near the quadrant borders blend neighbouring colours, while
    // each corner maps back into a single quadrant for every listed size, even the 2x2 source.
    ExpectPixelNear(dst, 0, 0, src.PixelBGRA(0, 0), 2);
    ExpectPixelNear(dst, right, 0, src.PixelBGRA(src.Width() - 1, 0), 2);
    ExpectPixelNear(dst, 0, bottom, src.PixelBGRA(0, src.Height() - 1), 2);
    ExpectPixelNear(dst, right, bottom, src.PixelBGRA(src.Width() - 1, src.Height() - 1), 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StretchBitmapTest,
                         testing::Values(TStretchCase{40, 30, 97, 61},   // up, odd sizes
                                         TStretchCase{400, 300, 37, 23}, // down
                                         TStretchCase{64, 48, 16, 96},   // down and up
                                         TStretchCase{20, 20, 2000, 4},  // extreme ratios
                                         TStretchCase{2, 2, 321, 239}),
                         [](const auto& info) { return CaseName(info.param); });

TEST(StretchBitmapEdgeTest, SameSizeIsAnExactCopy) {
    const TBitmap src = imaging_test::MakePattern(23, 9);
    TBitmap dst(23, 9);
    StretchBitmap(src, dst);
    EXPECT_EQ(imaging_test::MaxChannelDifference(dst, src, true), 0);
}

TEST(StretchBitmapEdgeTest, SinglePixelsSpreadAndShrink) {
    TBitmap dot(1, 1);
    // Fill uses the same red-in-low-byte order, so 0x00336699 reads back as 0xFF996633, opaque,
    // after stretching.
    dot.Fill(0x00336699);
    TBitmap wide(7, 3);
    StretchBitmap(dot, wide);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            ExpectPixelNear(wide, x, y, 0xFF996633, 1);

    TBitmap flat(50, 40);
    flat.Fill(0x00336699);
    TBitmap one(1, 1);
    StretchBitmap(flat, one);
    ExpectPixelNear(one, 0, 0, 0xFF996633, 1);
}

TEST(StretchBitmapEdgeTest, EmptySourceGivesOpaqueBlackAndEmptyTargetIsLeft) {
    TBitmap dst(3, 2);
    dst.Fill(0x00FFFFFF);
    // A default TBitmap has no pixels; stretching it paints the whole destination opaque black in
    // place of the old white.
    StretchBitmap(TBitmap(), dst);
    EXPECT_EQ(dst.PixelBGRA(2, 1), 0xFF000000u);
    TBitmap empty;
    StretchBitmap(imaging_test::MakePattern(4, 4), empty);
    EXPECT_TRUE(empty.Empty());
}

TEST(FlattenOverBlackTest, ScalesColoursByAlphaAndMakesOpaque) {
    // Expected values follow channel × alpha / 255. For A=51, R=51 gives 10 (0x0A), G=100 gives 20
    // (0x14) and B=200 gives 40 (0x28), hence 0xFF0A1428. For A=128, white gives 128 (0x80).
    const struct {
        uint8_t B, G, R, A;
        uint32_t Expected;
    } cases[] = {
        {200, 100, 50, 255, 0xFF3264C8}, // opaque stays as it is
        {200, 100, 50, 0, 0xFF000000},   // transparent becomes black
        {255, 255, 255, 128, 0xFF808080},
        {200, 100, 51, 51, 0xFF0A1428},
    };
    // One pixel per case on a single row, written straight into B,G,R,A byte order.
    TBitmap bitmap(4, 1);
    for (int i = 0; i < 4; ++i) {
        uint8_t* pixel = bitmap.ScanLine(0) + i * 4;
        pixel[0] = cases[i].B;
        pixel[1] = cases[i].G;
        pixel[2] = cases[i].R;
        pixel[3] = cases[i].A;
    }
    FlattenOverBlack(bitmap);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bitmap.PixelBGRA(i, 0), cases[i].Expected) << i;
}
