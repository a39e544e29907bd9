/*
 * Tests PNG decoding of files written directly with libpng in several colour types, bit depths and
 * interlacing. It also tests the encoder's choice of colour type with and without a mask, and the
 * error text for damaged files. TPngSpec describes a file; SetChunks and WriteWithLibpng turn it
 * into bytes through an in-memory write callback. Variants pairs each spec with its expected
 * 0xAARRGGBB pixels. Damaged inputs are made by cutting the file, flipping a byte, or rewriting
 * the IHDR size with a recomputed checksum.
 */
#include "ImagingFixtures.h"

#include "imaging/PngDecoder.h"
#include "imaging/PngEncoder.h"
#include "loopconv/EngineError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csetjmp>
#include <png.h>
#include <string>
#include <vector>
#include <zlib.h>

using namespace loopconv;
using testing::HasSubstr;

namespace {

// A PNG as another program writes it, made with libpng directly.
struct TPngSpec {
    int Width = 0;
    int Height = 0;
    int ColorType = PNG_COLOR_TYPE_RGB;
    int BitDepth = 8;
    bool Interlaced = false;
    std::vector<std::vector<uint8_t>> Rows{}; // packed samples, big-endian for 16 bits
    std::vector<uint32_t> Palette{};          // 0xRRGGBB
    std::vector<uint8_t> PaletteAlpha{};      // tRNS for palettes
    // -1 disables grey transparency; any value of 0 or above is written as the transparent grey
    // sample.
    int TransparentGrey = -1;                 // tRNS for grey pictures
};

void AppendToVector(png_structp png, png_bytep data, size_t length) {
    // png_get_io_ptr returns the vector given to png_set_write_fn, so every write libpng makes
    // appends to that output.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// palette must have room for spec.Palette.size() entries; each 0xRRGGBB value is split into red,
// green and blue bytes.
void SetChunks(png_structp png, png_infop info, const TPngSpec& spec, png_color* palette) {
    png_set_IHDR(png, info, spec.Width, spec.Height, spec.BitDepth, spec.ColorType,
                 spec.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    for (size_t i = 0; i < spec.Palette.size(); ++i)
        palette[i] = {static_cast<png_byte>(spec.Palette[i] >> 16),
                      static_cast<png_byte>(spec.Palette[i] >> 8),
                      static_cast<png_byte>(spec.Palette[i])};
    if (!spec.Palette.empty())
        png_set_PLTE(png, info, palette, static_cast<int>(spec.Palette.size()));
    if (!spec.PaletteAlpha.empty())
        png_set_tRNS(png, info, spec.PaletteAlpha.data(),
                     static_cast<int>(spec.PaletteAlpha.size()), nullptr);
    // grey is filled in even when unused, but it is only passed on when TransparentGrey is 0 or
    // more.
    png_color_16 grey{};
    grey.gray = static_cast<png_uint_16>(spec.TransparentGrey);
    if (spec.TransparentGrey >= 0)
        png_set_tRNS(png, info, nullptr, 0, &grey);
}

bool WriteWithLibpng(const TPngSpec& spec, std::vector<png_bytep>& rows,
                     std::vector<uint8_t>& out) {
    // No error callbacks are given, so a libpng error jumps back to the setjmp below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Room for the largest PNG palette, 256 entries.
    png_color palette[256];
    // setjmp returns nonzero when libpng reports an error; the structs are then freed and the
    // function returns false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendToVector, nullptr);
    SetChunks(png, info, spec, palette);
    png_write_info(png, info);
    // rows needs one pointer per image row; png_write_image handles the Adam7 passes itself when
    // interlacing is set.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// spec is taken by value so that the row pointers point into this copy, which lives until the
// write is done.
std::vector<uint8_t> WriteTestPng(TPngSpec spec) {
    std::vector<png_bytep> rows;
    for (auto& row : spec.Rows)
        rows.push_back(row.data());
    std::vector<uint8_t> out;
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value; on failure the vector may be empty or partial.
    EXPECT_TRUE(WriteWithLibpng(spec, rows, out));
    return out;
}

struct TPngVariant {
    const char* Name;
    TPngSpec Spec;
    std::vector<uint32_t> Expected; // 0xAARRGGBB, rows top-down
};

// gtest then prints a parameter by its name rather than by its bytes.
void PrintTo(const TPngVariant& variant, std::ostream* out) {
    *out << variant.Name;
}

std::vector<TPngVariant> Variants() {
    constexpr int kGrey = PNG_COLOR_TYPE_GRAY;
    constexpr int kPalette = PNG_COLOR_TYPE_PALETTE;
    // A transparent pixel keeps its colour with alpha 0, as GreyWithTransparentValue's 0x00070707
    // shows. A palette tRNS shorter than the palette leaves later entries opaque, so index 2 of
    // Palette8WithAlpha is 0xFF0000FF. Rgb16 expects the high byte of each 16-bit sample, so
    // 0x1234 gives 0x12.
    std::vector<TPngVariant> variants = {
        {"Grey8",
         {.Width = 3, .Height = 1, .ColorType = kGrey, .Rows = {{0, 128, 255}}},
         {0xFF000000, 0xFF808080, 0xFFFFFFFF}},
        {"Grey1AcrossBytes",
         {.Width = 9, .Height = 1, .ColorType = kGrey, .BitDepth = 1, .Rows = {{0xB3, 0x80}}},
         {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF,
          0xFFFFFFFF, 0xFFFFFFFF}},
        {"GreyWithTransparentValue",
         {.Width = 2, .Height = 1, .ColorType = kGrey, .Rows = {{7, 200}}, .TransparentGrey = 7},
         {0x00070707, 0xFFC8C8C8}},
        {"GreyAlpha8",
         {.Width = 2,
          .Height = 1,
          .ColorType = PNG_COLOR_TYPE_GRAY_ALPHA,
          .Rows = {{10, 0, 20, 128}}},
         {0x000A0A0A, 0x80141414}},
        {"Palette8WithAlpha",
         {.Width = 3,
          .Height = 1,
          .ColorType = kPalette,
          .Rows = {{0, 1, 2}},
          .Palette = {0xFF0000, 0x00FF00, 0x0000FF},
          .PaletteAlpha = {0, 128}},
         {0x00FF0000, 0x8000FF00, 0xFF0000FF}},
        {"Palette4",
         {.Width = 3,
          .Height = 1,
          .ColorType = kPalette,
          .BitDepth = 4,
          .Rows = {{0x12, 0x00}},
          .Palette = {0x000000, 0x123456, 0xABCDEF}},
         {0xFF123456, 0xFFABCDEF, 0xFF000000}},
        {"Rgb16",
         {.Width = 2,
          .Height = 1,
          .BitDepth = 16,
          .Rows = {{0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00, 0x00, 0x00, 0x12, 0x34, 0xFF, 0xFF}}},
         {0xFFFF8000, 0xFF0012FF}},
        {"Rgba16",
         {.Width = 1,
          .Height = 1,
          .ColorType = PNG_COLOR_TYPE_RGB_ALPHA,
          .BitDepth = 16,
          .Rows = {{0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80}}},
         {0x8000FF00}},
    };
    // Adam7 passes must land every pixel where it belongs.
    TPngVariant interlaced{"InterlacedRgb", {.Width = 11, .Height = 7, .Interlaced = true}, {}};
    // The expected pixels come from MakePattern with alpha forced to 255, because an RGB file has
    // no alpha; file rows are written as R, G, B.
    const TBitmap pattern = imaging_test::MakePattern(11, 7);
    for (int y = 0; y < 7; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < 11; ++x) {
            const uint8_t* p = pattern.ScanLine(y) + x * 4;
            row.insert(row.end(), {p[2], p[1], p[0]});
            interlaced.Expected.push_back(pattern.PixelBGRA(x, y) | 0xFF000000u);
        }
        interlaced.Spec.Rows.push_back(row);
    }
    variants.push_back(interlaced);
    return variants;
}

class PngVariantTest : public testing::TestWithParam<TPngVariant> {};

} // namespace

TEST_P(PngVariantTest, DecodesToTheExpectedPixels) {
    const TPngVariant& variant = GetParam();
    const std::vector<uint8_t> file = WriteTestPng(variant.Spec);
    const TBitmap bitmap = DecodePng(file.data(), file.size());
    EXPECT_EQ(imaging_test::PixelsOf(bitmap), variant.Expected);
    // Only the first 24 bytes are passed: 8 for the signature, 8 for the IHDR length and type, and
    // 8 for width and height.
    const TImageSize size = PngImageSize(file.data(), 24);
    EXPECT_EQ(size.Width, variant.Spec.Width);
    EXPECT_EQ(size.Height, variant.Spec.Height);
}

// Each test is named after its variant's Name.
INSTANTIATE_TEST_SUITE_P(WrittenByLibpng, PngVariantTest, testing::ValuesIn(Variants()),
                         [](const auto& info) { return std::string(info.param.Name); });

namespace {

// 8 bytes of signature, 8 of IHDR length and type, 4 of width, 4 of height and 1 of bit depth put
// the colour type at byte 25.
constexpr size_t kColorTypeOffset = 25; // inside IHDR

} // namespace

// Pictures of more than 256 colours; fewer are indexed (PngPaletteTest).
TEST(PngEncoderTest, WithoutMaskWritesOpaqueRgb) {
    // Each size has at least 400 distinct pixels. G depends on x alone and R on y alone, each
    // through an odd multiplier that keeps up to 256 values distinct.
    for (const auto& [width, height] : {std::pair{2, 200}, {200, 2}, {37, 23}}) {
        const TBitmap pattern = imaging_test::MakePattern(width, height);
        const std::vector<uint8_t> file = EncodePng(pattern, nullptr);
        EXPECT_EQ(file[kColorTypeOffset], PNG_COLOR_TYPE_RGB);
        const TBitmap decoded = DecodePng(file.data(), file.size());
        // Alpha is left out because an unmasked file is expected to be opaque.
        EXPECT_EQ(imaging_test::MaxChannelDifference(decoded, pattern, false), 0);
        EXPECT_EQ(decoded.PixelBGRA(0, 0) >> 24, 255u);
    }
}

TEST(PngEncoderTest, MaskMakesTransparentPixelsAlphaZeroAndKeepsTheirColour) {
    const TBitmap pattern = imaging_test::MakePattern(37, 23);
    TMask mask(37, 23, 0);
    mask.FillRect({2, 1, 7, 4}, 1);
    const std::vector<uint8_t> file = EncodePng(pattern, &mask);
    EXPECT_EQ(file[kColorTypeOffset], PNG_COLOR_TYPE_RGB_ALPHA);
    const TBitmap decoded = DecodePng(file.data(), file.size());
    EXPECT_EQ(imaging_test::MaxChannelDifference(decoded, pattern, false), 0);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            EXPECT_EQ(decoded.PixelBGRA(x, y) >> 24, mask.At(x, y) ? 0u : 255u) << x << "," << y;
}

TEST(PngEncoderTest, WithAlphaKeepsTheBitmapsAlpha) {
    const TBitmap pattern = imaging_test::MakePattern(31, 17);
    // MakePattern's alpha varies per pixel, so an exact comparison with alpha included shows that
    // it was kept.
    const std::vector<uint8_t> file = EncodePngWithAlpha(pattern);
    EXPECT_EQ(file[kColorTypeOffset], PNG_COLOR_TYPE_RGB_ALPHA);
    const TBitmap decoded = DecodePng(file.data(), file.size());
    EXPECT_EQ(imaging_test::MaxChannelDifference(decoded, pattern, true), 0);
}

TEST(PngEncoderTest, RefusesEmptyBitmapAndMismatchedMask) {
    EXPECT_THROW(EncodePng(TBitmap(), nullptr), EConvertError);
    const TMask smaller(3, 3, 0);
    // The mask differs from the bitmap in width only.
    EXPECT_THROW(EncodePng(TBitmap(4, 3), &smaller), EConvertError);
}

namespace {

// Rewrites IHDR's size with a valid checksum, so only the size is wrong.
std::vector<uint8_t> WithDeclaredSize(std::vector<uint8_t> file, uint32_t width, uint32_t height) {
    // Writes a value big-endian, the byte order PNG uses for integers.
    const auto put = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    };
    // Width is at byte 16 and height at byte 20, after the signature and the IHDR length and type.
    put(16, width);
    put(20, height);
    // The CRC at byte 29 covers the chunk type and data: 17 bytes starting at byte 12, that is 4
    // bytes of type plus 13 of IHDR data.
    put(29, static_cast<uint32_t>(crc32(0, file.data() + 12, 17)));
    return file;
}

std::vector<uint8_t> FirstBytes(const std::vector<uint8_t>& file, size_t count) {
    // count must not exceed file.size().
    return {file.begin(), file.begin() + count};
}

std::vector<uint8_t> WithFlippedByte(std::vector<uint8_t> file, size_t at) {
    // Flips bit 6; 30 bytes from the end is 18 bytes before a 12-byte IEND.
    file[at] ^= 0x40;
    return file;
}

} // namespace

TEST(PngDecoderTest, DamagedFilesFailWithAReason) {
    const std::vector<uint8_t> good = EncodePng(imaging_test::MakePattern(40, 30), nullptr);
    // The size cases are set apart by pixel count. 70000 by 10 is only 700000 pixels but is
    // expected to fail as too large. 20000 by 20000 is 400 million pixels. Hollow's 100 million
    // pixels are expected to fail on data size instead.
    const struct {
        const char* Name;
        std::vector<uint8_t> Bytes;
        const char* Reason;
    } cases[] = {
        {"CutInHalf", FirstBytes(good, good.size() / 2), "the PNG file is truncated"},
        {"CutInHeader", FirstBytes(good, 20), "the PNG file is truncated"},
        {"IdatChecksum", WithFlippedByte(good, good.size() - 30), "invalid PNG data"},
        {"NotPng", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG file"},
        {"SideTooLong", WithDeclaredSize(good, 70000, 10), "too large"},
        {"TooManyPixels", WithDeclaredSize(good, 20000, 20000), "too large"},
        // Within the budget but far more pixels than the data can hold: no allocation.
        {"Hollow", WithDeclaredSize(good, 10000, 10000), "too small for 10000 x 10000 pixels"},
        {"ZeroHeight", WithDeclaredSize(good, 10, 0), "invalid image size"},
    };
    // Any exception other than EConvertError escapes and fails the test.
    for (const auto& bad : cases) {
        try {
            DecodePng(bad.Bytes.data(), bad.Bytes.size());
            ADD_FAILURE() << bad.Name << " decoded";
        } catch (const EConvertError& error) {
            EXPECT_THAT(error.what(), HasSubstr(bad.Reason)) << bad.Name;
        }
    }
}

TEST(PngDecoderTest, MissingEndChunkStillGivesThePicture) {
    const TBitmap pattern = imaging_test::MakePattern(20, 10);
    const std::vector<uint8_t> file = EncodePng(pattern, nullptr);
    const std::vector<uint8_t> noEnd = FirstBytes(file, file.size() - 12); // IEND is 12 bytes
    const TBitmap decoded = DecodePng(noEnd.data(), noEnd.size());
    // Alpha is skipped because the file is opaque RGB.
    EXPECT_EQ(imaging_test::MaxChannelDifference(decoded, pattern, false), 0);
}
