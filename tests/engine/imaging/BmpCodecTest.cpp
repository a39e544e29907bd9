/*
 * Checks the BMP reader and writer against files assembled byte by byte. BuildBmp lays out the
 * 14-byte file header, an info header of the chosen size, then masks and palette, then rows padded
 * to four bytes. Each variant lists the pixels the decoder must return top-down, and BmpImageSize
 * must read the same size from the headers alone. The encoder is checked for its 24-bit bottom-up
 * layout and a lossless round trip. Each damaged file must fail with an EConvertError whose text
 * holds the listed reason.
 */
#include "ImagingFixtures.h"

#include "imaging/BmpDecoder.h"
#include "imaging/BmpEncoder.h"
#include "loopconv/EngineError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace loopconv;
using testing::HasSubstr;

namespace {

// Little-endian, as BMP fields are stored; only the low 16 bits of value are written.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    Put16(out, at, value);
    Put16(out, at + 2, value >> 16);
}

// A BMP file laid out byte by byte, as other programs write them.
struct TBmpSpec {
    int32_t Width = 0;
    int32_t Height = 0; // negative: top-down
    uint16_t Bits = 24;
    uint32_t Compression = 0;
    uint32_t InfoSize = 40;
    uint32_t ColorsUsed = 0;
    std::vector<uint32_t> Palette;          // 0x00RRGGBB
    std::vector<uint32_t> Masks;            // R, G, B[, A]: after a 40-byte header, else inside it
    std::vector<std::vector<uint8_t>> Rows; // in file order, unpadded
};

// The 12-byte core header holds 16-bit width and height and no compression or colour-count fields;
// larger headers use 32-bit fields at the offsets below. Masks go inside the header only when it
// is at least 56 bytes long, otherwise straight after it and ahead of the palette.
std::vector<uint8_t> BuildBmp(const TBmpSpec& spec) {
    std::vector<uint8_t> info(spec.InfoSize, 0);
    Put32(info, 0, spec.InfoSize);
    if (spec.InfoSize == 12) {
        Put16(info, 4, spec.Width);
        Put16(info, 6, spec.Height);
        Put16(info, 8, 1);
        Put16(info, 10, spec.Bits);
    } else {
        Put32(info, 4, spec.Width);
        Put32(info, 8, spec.Height);
        Put16(info, 12, 1);
        Put16(info, 14, spec.Bits);
        Put32(info, 16, spec.Compression);
        Put32(info, 32, spec.ColorsUsed);
    }
    std::vector<uint8_t> extra;
    for (size_t i = 0; i < spec.Masks.size(); ++i) {
        if (spec.InfoSize >= 56) {
            Put32(info, 40 + i * 4, spec.Masks[i]);
        } else {
            extra.resize(extra.size() + 4);
            Put32(extra, extra.size() - 4, spec.Masks[i]);
        }
    }
    // Core-header palettes store B,G,R in three bytes; the others add a fourth zero byte.
    const size_t entrySize = spec.InfoSize == 12 ? 3 : 4;
    for (uint32_t color : spec.Palette) {
        extra.push_back(static_cast<uint8_t>(color));
        extra.push_back(static_cast<uint8_t>(color >> 8));
        extra.push_back(static_cast<uint8_t>(color >> 16));
        if (entrySize == 4)
            extra.push_back(0);
    }
    std::vector<uint8_t> file(14, 0);
    file[0] = 'B';
    file[1] = 'M';
    // The field at offset 10 is where pixel rows start: 14 plus the header, masks and palette.
    Put32(file, 10, static_cast<uint32_t>(14 + info.size() + extra.size()));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), extra.begin(), extra.end());
    for (auto row : spec.Rows) {
        // Pads each row to a multiple of four bytes, e.g. the 9 bytes of a 3-pixel 24-bit row
        // become 12.
        row.resize((row.size() + 3) & ~size_t{3}, 0);
        file.insert(file.end(), row.begin(), row.end());
    }
    // The total file size, written last, once all rows are in.
    Put32(file, 2, static_cast<uint32_t>(file.size()));
    return file;
}

struct TBmpVariant {
    const char* Name;
    TBmpSpec Spec;
    std::vector<uint32_t> Expected; // 0xAARRGGBB, rows top-down
};

void PrintTo(const TBmpVariant& variant, std::ostream* out) {
    *out << variant.Name;
}

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

// Rows are listed in file order, so for a positive height the first listed row is the bottom one.
// In the first case {2,1,0} gives the second expected row, and index 7, past the three-entry
// palette, reads as black. In the 565 case the last pixel is 0x8410: the red and blue fields are
// 16 of 31 and green is 32 of 63, widening to 0x84 and 0x82. The 1-bit case reads bits from the
// high end: 0xB3 is 10110011, and the ninth pixel is the top bit of 0x80.
const TBmpVariant kVariants[] = {
    {"Palette8BottomUpWithIndexPastPalette",
     {3, 2, 8, 0, 40, 3, {0xFF0000, 0x00FF00, 0x0000FF}, {}, {{2, 1, 0}, {0, 1, 7}}},
     {kRed, kGreen, kBlack, kBlue, kGreen, kRed}},
    {"Rgb24BottomUpOddWidthPadded",
     {3, 2, 24, 0, 40, 0, {}, {}, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1}}},
     {0xFF070809, 0xFF040506, 0xFF010203, 0xFF030201, 0xFF060504, 0xFF090807}},
    {"Rgb32TopDownIgnoresFourthByte",
     {2, -2, 32, 0, 40, 0, {}, {}, {{1, 2, 3, 0, 4, 5, 6, 9}, {7, 8, 9, 0, 10, 11, 12, 0}}},
     {0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A}},
    {"Bitfields32V5WithAlphaMask",
     {2,
      -1,
      32,
      3,
      124,
      0,
      {},
      {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
      {{1, 2, 3, 0x80, 4, 5, 6, 0}}},
     {0x80030201, 0x00060504}},
    {"Bitfields16Rgb565",
     {4,
      1,
      16,
      3,
      40,
      0,
      {},
      {0xF800, 0x07E0, 0x001F},
      {{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x10, 0x84}}},
     {kRed, kGreen, kBlue, 0xFF848284}},
    {"Rgb16Default555", {1, 1, 16, 0, 40, 0, {}, {}, {{0x00, 0x7C}}}, {kRed}},
    {"Palette1CrossesByteBoundary",
     {9, 1, 1, 0, 40, 0, {0x000000, 0xFFFFFF}, {}, {{0xB3, 0x80}}},
     {kWhite, kBlack, kWhite, kWhite, kBlack, kBlack, kWhite, kWhite, kWhite}},
    {"Palette4Nibbles",
     {3, 1, 4, 0, 40, 4, {0, 0xFF0000, 0x00FF00, 0x0000FF}, {}, {{0x12, 0x30}}},
     {kRed, kGreen, kBlue}},
    {"CoreHeaderPalette8",
     {2, 1, 8, 0, 12, 0, std::vector<uint32_t>(256, 0x0000FF), {}, {{0, 1}}},
     {kBlue, kBlue}},
};

class BmpVariantTest : public testing::TestWithParam<TBmpVariant> {};

} // namespace

TEST_P(BmpVariantTest, DecodesToTheExpectedPixels) {
    const TBmpVariant& variant = GetParam();
    const std::vector<uint8_t> file = BuildBmp(variant.Spec);
    const TBitmap bitmap = DecodeBmp(file.data(), file.size());
    EXPECT_EQ(bitmap.Width(), variant.Spec.Width);
    EXPECT_EQ(bitmap.Height(), std::abs(variant.Spec.Height));
    EXPECT_EQ(imaging_test::PixelsOf(bitmap), variant.Expected);
    // Only the file header and the info header are passed, so the size must come without palette
    // or pixel bytes.
    const TImageSize size = BmpImageSize(file.data(), 14 + variant.Spec.InfoSize);
    EXPECT_EQ(size.Width, bitmap.Width());
    EXPECT_EQ(size.Height, bitmap.Height());
}

INSTANTIATE_TEST_SUITE_P(HandBuilt, BmpVariantTest, testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(BmpEncoderTest, WritesBottomUp24BitRowsPaddedToFourBytes) {
    for (int width = 1; width <= 5; ++width) {
        const TBitmap bitmap = imaging_test::MakePattern(width, 3);
        const std::vector<uint8_t> file = EncodeBmp(bitmap);
        // 54 is the 14-byte file header plus a 40-byte info header; e.g. width 5 needs 15 bytes
        // per row, padded to 16.
        const size_t stride = (width * 3 + 3) & ~3;
        ASSERT_EQ(file.size(), 54 + stride * 3) << width;
        EXPECT_EQ(file[28], 24); // bits per pixel
        EXPECT_EQ(file[22], 3);  // positive height: bottom-up
        // Pixel data starts at 54 with the bottom row, in the same B,G,R byte order as ScanLine.
        EXPECT_EQ(std::memcmp(file.data() + 54, bitmap.ScanLine(2), 3), 0); // last row first

        TBitmap decoded = DecodeBmp(file.data(), file.size());
        EXPECT_EQ(imaging_test::MaxChannelDifference(decoded, bitmap, false), 0) << width;
        // A 24-bit file carries no alpha, so the comparison leaves it out and the decoded pixel
        // must be opaque.
        EXPECT_EQ(decoded.PixelBGRA(0, 0) >> 24, 255u); // alpha dropped, read back opaque
    }
}

TEST(BmpEncoderTest, RefusesAnEmptyBitmap) {
    EXPECT_THROW(EncodeBmp(TBitmap()), EConvertError);
}

namespace {

struct TBadBmp {
    const char* Name;
    std::vector<uint8_t> Bytes;
    const char* Reason;
};

// Drops the last removed bytes; removed must not exceed the size.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t removed) {
    bytes.resize(bytes.size() - removed);
    return bytes;
}

std::vector<TBadBmp> BadBmps() {
    // At 4x4 and 24 bits, each row is 12 bytes and needs no padding, so the file is 14 + 40 + 48 =
    // 102 bytes.
    const TBmpSpec rgb{4,  4,  24,
                       0,  40, 0,
                       {}, {}, std::vector<std::vector<uint8_t>>(4, std::vector<uint8_t>(12, 7))};
    TBmpSpec rle = rgb;
    rle.Bits = 8;
    rle.Compression = 1;
    // Specs without rows are headers alone, so huge must be refused as too large from its header
    // values.
    TBmpSpec huge{60000, 60000, 24, 0, 40, 0, {}, {}, {}};
    // Within the pixel budget but without the data: refused before the picture is allocated.
    TBmpSpec hollow{10000, 10000, 24, 0, 40, 0, {}, {}, {}};
    TBmpSpec zeroWidth{0, 4, 24, 0, 40, 0, {}, {}, {}};
    // One palette entry and no rows: the palette the header calls for runs past the end of the
    // file.
    TBmpSpec shortPalette{2, 1, 8, 0, 40, 0, {0xFF}, {}, {}};
    // 0xF00F has a gap between its set bits.
    TBmpSpec oddMasks{1, 1, 16, 3, 40, 0, {}, {0xF00F, 0x0FF0, 0}, {{0, 0}}};
    std::vector<uint8_t> garbage(64, 0x5A);
    garbage[0] = 'B';
    garbage[1] = 'M';
    // HeaderOnly keeps 102 − 78 = 24 bytes, which ends inside the info header; TruncatedRows loses
    // the last five pixel bytes.
    return {
        {"TruncatedRows", Cut(BuildBmp(rgb), 5), "truncated"},
        {"Garbage", garbage, "invalid BMP header"},
        {"Rle8", BuildBmp(rle), "unsupported BMP format (8 bits, compression 1)"},
        {"AbsurdSize", BuildBmp(huge), "too large"},
        {"HollowLargeFile", BuildBmp(hollow), "truncated"},
        {"ZeroWidth", BuildBmp(zeroWidth), "invalid image size"},
        {"PalettePastEnd", BuildBmp(shortPalette), "truncated"},
        {"NonContiguousMask", BuildBmp(oddMasks), "bit masks"},
        {"HeaderOnly", Cut(BuildBmp(rgb), 48 + 30), "truncated"},
    };
}

} // namespace

TEST(BmpDecoderTest, DamagedFilesFailWithAReason) {
    for (const TBadBmp& bad : BadBmps()) {
        try {
            // Each file must throw EConvertError. A decode without a throw, or any other exception
            // type escaping, fails the test.
            DecodeBmp(bad.Bytes.data(), bad.Bytes.size());
            ADD_FAILURE() << bad.Name << " decoded";
        } catch (const EConvertError& error) {
            EXPECT_THAT(error.what(), HasSubstr(bad.Reason)) << bad.Name;
        }
    }
}
