/*
 * Tests that pictures of up to 256 visible colours are saved as the smallest indexed PNG and that
 * more colours fall back to RGBA. The saved files must read back with the same visible pixels
 * through the library and, when it is installed, through ffmpeg. MakePicture builds a picture with
 * an exact number of distinct colours and a chosen kind of alpha. ChunkLength inspects the written
 * chunks. Visible maps fully transparent pixels to 0 so that the colours they hide are not
 * compared.
 */
#include "ImagingFixtures.h"
#include "TestGif.h"

#include "imaging/PngDecoder.h"
#include "imaging/PngEncoder.h"
#include "loopconv/ImageFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <png.h>
#include <string>
#include <vector>

using namespace loopconv;
using testing_support::ReadBytes;
using testing_support::TTempDir;

namespace {

// 8 bytes of signature plus 16 of IHDR length, type, width and height put the bit depth at byte
// 24, with the colour type right after it.
constexpr size_t kBitDepthOffset = 24; // inside IHDR
constexpr size_t kColorTypeOffset = 25;

// Odd width, so packed rows end inside a byte; pairs of equal pixels give runs that cross
// row ends. (Width + 1) / 2 * Height covers more than 257 colours.
constexpr int kWidth = 37;
constexpr int kHeight = 17;

enum TAlphaKind {
    akOpaque,
    akTransparent, // colour 0 is fully transparent, with a different hidden colour per pixel
    akTranslucent, // every other colour has an alpha between 1 and 254
};

// For example, translucent colour 2 gets alpha 3 and colour 0 gets 1, while odd colours stay at
// 255. With 16 colours that makes 8 translucent entries; with 256 colours it makes 128.
uint8_t AlphaOf(int colour, TAlphaKind alpha) {
    if (alpha == akTransparent && colour == 0)
        return 0;
    if (alpha == akTranslucent && colour % 2 == 0)
        return static_cast<uint8_t>(1 + colour % 200);
    return 255;
}

// A picture with exactly `colours` distinct visible B,G,R,A values (up to 257).
TBitmap MakePicture(int colours, TAlphaKind alpha) {
    TBitmap picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Each pair of columns shares a colour, and each row advances 19 colours; for example
            // y=1, x=4 gives (19 + 2) % colours.
            const int colour = (y * ((kWidth + 1) / 2) + x / 2) % colours;
            uint8_t* pixel = picture.ScanLine(y) + x * 4;
            pixel[0] = static_cast<uint8_t>(colour);
            // Only colour 256 adds 200 to G, which keeps it apart from colour 0, whose B and R are
            // the same once they wrap.
            pixel[1] = static_cast<uint8_t>(30 + (colour >> 8) * 200);
            pixel[2] = static_cast<uint8_t>(colour * 3);
            pixel[3] = AlphaOf(colour, alpha);
            if (pixel[3] == 0) { // the colour a transparent pixel hides must not count
                pixel[0] = static_cast<uint8_t>(x * 9);
                pixel[1] = static_cast<uint8_t>(y * 13);
            }
        }
    return picture;
}

// What a reader must show: the colour of a fully transparent pixel is not shown.
uint32_t Visible(uint32_t bgra) {
    return (bgra >> 24) ? bgra : 0u;
}

std::vector<uint32_t> VisiblePixels(const TBitmap& bitmap) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            pixels.push_back(Visible(bitmap.PixelBGRA(x, y)));
    return pixels;
}

// Length of the first chunk of that type; -1 when the file has none.
long ChunkLength(const std::vector<uint8_t>& file, const char* type) {
    // Starts after the 8-byte signature. Each chunk holds 4 bytes of length, 4 of type, the data
    // and 4 of CRC, hence the 12 added to length. The loop stops once fewer than 8 bytes remain.
    for (size_t at = 8; at + 8 <= file.size();) {
        const uint32_t length = static_cast<uint32_t>(file[at]) << 24 | file[at + 1] << 16 |
                                file[at + 2] << 8 | file[at + 3];
        if (std::memcmp(&file[at + 4], type, 4) == 0)
            return static_cast<long>(length);
        at += 12 + static_cast<size_t>(length);
    }
    return -1;
}

struct TPaletteCase {
    const char* Name;
    int Colours;
    TAlphaKind Alpha;
    int ColorType;
    int BitDepth;
    int TrnsLength; // -1: no tRNS chunk
};

void PrintTo(const TPaletteCase& c, std::ostream* out) {
    *out << c.Name;
}

constexpr int kIndexed = PNG_COLOR_TYPE_PALETTE;
constexpr int kRgba = PNG_COLOR_TYPE_RGB_ALPHA;

// Bit depth is the smallest that holds the palette: 2 colours fit 1 bit, 4 fit 2 bits, 16 fit 4
// bits, and 17 need 8. A transparent case expects a tRNS of length 1, so its transparent entry
// must come first in the palette.
const TPaletteCase kCases[] = {
    {"OneColour", 1, akOpaque, kIndexed, 1, -1},
    {"AllTransparent", 1, akTransparent, kIndexed, 1, 1},
    {"TwoColours", 2, akOpaque, kIndexed, 1, -1},
    {"OneColourAndTransparent", 2, akTransparent, kIndexed, 1, 1},
    {"FourColours", 4, akOpaque, kIndexed, 2, -1},
    {"SixteenColours", 16, akOpaque, kIndexed, 4, -1},
    {"SixteenWithTransparent", 16, akTransparent, kIndexed, 4, 1},
    {"SixteenTranslucent", 16, akTranslucent, kIndexed, 4, 8},
    {"SeventeenColours", 17, akOpaque, kIndexed, 8, -1},
    {"FullPalette", 256, akOpaque, kIndexed, 8, -1},
    {"FullPaletteWithTransparent", 256, akTransparent, kIndexed, 8, 1},
    // Translucent entries come first, so tRNS stops after the last of them.
    {"FullPaletteTranslucent", 256, akTranslucent, kIndexed, 8, 128},
    {"TooManyColours", 257, akOpaque, kRgba, 8, -1},
    {"TooManyWithTransparent", 257, akTransparent, kRgba, 8, -1},
};

class PngPaletteCaseTest : public testing::TestWithParam<TPaletteCase> {
protected:
    // Written as image sequences write their frames.
    std::vector<uint8_t> Save(const TBitmap& picture) {
        // Saves through the image-file path rather than EncodePng, then reads the file's bytes
        // back.
        SaveGPImage(picture, File, itPNG, 0);
        return ReadBytes(File);
    }

    TTempDir Dir;
    // Dir is declared first, so it is constructed before File is built from it.
    const std::string File = Dir.File("frame.png");
};

} // namespace

TEST_P(PngPaletteCaseTest, WritesTheSmallestLayoutAndReadsBackExactly) {
    const TPaletteCase& c = GetParam();
    const TBitmap picture = MakePicture(c.Colours, c.Alpha);
    const std::vector<uint8_t> file = Save(picture);
    EXPECT_EQ(file[kColorTypeOffset], c.ColorType);
    EXPECT_EQ(file[kBitDepthOffset], c.BitDepth);
    // PLTE holds three bytes per colour and is absent from an RGBA file.
    EXPECT_EQ(ChunkLength(file, "PLTE"), c.ColorType == kIndexed ? 3 * c.Colours : -1);
    EXPECT_EQ(ChunkLength(file, "tRNS"), c.TrnsLength);
    // Compared through Visible so that colours hidden under alpha 0 do not count.
    EXPECT_EQ(VisiblePixels(LoadImageFile(File)), VisiblePixels(picture));
}

TEST_P(PngPaletteCaseTest, FfmpegReadsTheSameValues) {
    if (!imaging_test::ToolAvailable("ffmpeg"))
        GTEST_SKIP() << "ffmpeg not installed";
    const TBitmap picture = MakePicture(GetParam().Colours, GetParam().Alpha);
    Save(picture);
    const std::string raw = Dir.File("frame.rgba");
    // ffmpeg writes raw R, G, B, A bytes to its output, which the shell redirects into raw; both
    // paths are single-quoted for the shell.
    ASSERT_TRUE(imaging_test::RunCommand("ffmpeg -v error -i '" + File +
                                         "' -f rawvideo -pix_fmt rgba - > '" + raw + "'"));
    const std::vector<uint8_t> bytes = ReadBytes(raw);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kWidth) * kHeight * 4);
    std::vector<uint32_t> decoded;
    for (size_t i = 0; i < bytes.size(); i += 4)
        decoded.push_back(Visible(static_cast<uint32_t>(bytes[i + 3]) << 24 | bytes[i] << 16 |
                                  bytes[i + 1] << 8 | bytes[i + 2]));
    EXPECT_EQ(decoded, VisiblePixels(picture));
}

INSTANTIATE_TEST_SUITE_P(Colours, PngPaletteCaseTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Alpha varies per pixel, yet without a mask the file must have exactly 16 entries, no tRNS, and
// decode fully opaque.
TEST(PngPaletteTest, WithoutMaskTheBitmapsAlphaIsIgnored) {
    TBitmap picture = MakePicture(16, akOpaque);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture.ScanLine(y)[x * 4 + 3] = static_cast<uint8_t>(x * 31 + y); // 0 included
    const std::vector<uint8_t> file = EncodePng(picture, nullptr);
    EXPECT_EQ(file[kColorTypeOffset], kIndexed);
    EXPECT_EQ(ChunkLength(file, "PLTE"), 3 * 16);
    EXPECT_EQ(ChunkLength(file, "tRNS"), -1);
    const TBitmap decoded = DecodePng(file.data(), file.size());
    EXPECT_EQ(imaging_test::MaxChannelDifference(decoded, picture, false), 0);
    for (const uint32_t pixel : VisiblePixels(decoded))
        EXPECT_EQ(pixel >> 24, 255u);
}

TEST(PngPaletteTest, MaskedPixelsShareOneTransparentEntry) {
    const TBitmap picture = MakePicture(16, akOpaque);
    TMask mask(kWidth, kHeight, 0);
    // The masked pixels add one transparent entry, so 16 colours become 17, and tRNS holds only
    // that entry.
    mask.FillRect({3, 2, 30, 9}, 1);
    const std::vector<uint8_t> file = EncodePng(picture, &mask);
    EXPECT_EQ(file[kColorTypeOffset], kIndexed);
    EXPECT_EQ(ChunkLength(file, "PLTE"), 3 * 17);
    EXPECT_EQ(ChunkLength(file, "tRNS"), 1);
    const TBitmap decoded = DecodePng(file.data(), file.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Masked pixels must read as 0 after Visible; all others keep their colour with alpha
            // 255.
            const uint32_t expected = mask.At(x, y) ? 0u : picture.PixelBGRA(x, y) | 0xFF000000u;
            EXPECT_EQ(Visible(decoded.PixelBGRA(x, y)), expected) << x << "," << y;
        }
}
