/*
 * Runs the GIF loader over a folder of outside test files at LOOPCAST_CORPUS, and skips each test
 * when that folder is missing. One test loads every .gif and checks each frame's bounds, timing,
 * bitmap and mask, or checks that the error names the file. One pins frame counts and error or
 * warning texts for listed files. One cuts a long file at three points and compares the frames
 * kept with those of the whole file. The last compares single-frame files pixel by pixel with
 * reference RGBA data.
 */
#include "GifBytes.h"
#include "TestGif.h"

#include "gifpak/GifImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

using namespace loopconv;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Returns nothing when the path is not a directory, so a missing corpus skips the tests rather
// than failing them.
std::optional<fs::path> CorpusFolder() {
    const fs::path corpus{LOOPCAST_CORPUS};
    if (!fs::is_directory(corpus))
        return std::nullopt;
    return corpus;
}

// A macro, because GTEST_SKIP returns from the function it is written in, and that must be the
// test body itself.
#define REQUIRE_CORPUS(var)                                                                        \
    const auto var = CorpusFolder();                                                               \
    if (!var)                                                                                      \
        GTEST_SKIP() << "no corpus at " << LOOPCAST_CORPUS;

std::vector<fs::path> CorpusGifs(const fs::path& corpus) {
    std::vector<fs::path> files;
    // The extension match is case-sensitive, so only files ending in lower-case .gif are tested.
    for (const auto& entry : fs::recursive_directory_iterator(corpus))
        if (entry.is_regular_file() && entry.path().extension() == ".gif")
            files.push_back(entry.path());
    // Sorted because directory order is unspecified; sorting keeps the run order and the failure
    // output the same each time.
    std::sort(files.begin(), files.end());
    return files;
}

// What every decoded frame must satisfy, whatever the file did.
void ExpectFrameWithinScreen(TGIFImage& image, int index, const std::string& file) {
    TGIFSubImage& frame = image.GetImage(index);
    // The frame's rectangle must lie inside the logical screen and have no negative size, whatever
    // bounds the file declared.
    const TRect rect = frame.ScreenRect();
    EXPECT_TRUE(rect.Left >= 0 && rect.Top >= 0 && rect.Right <= image.Width() &&
                rect.Bottom <= image.Height() && rect.Width() >= 0 && rect.Height() >= 0)
        << file << " frame " << index;
    EXPECT_LE(frame.DisposalEx(), 3) << file;
    EXPECT_GE(frame.DelayEx(), 2) << file;
    const TBitmap& bitmap = frame.GetBitmap();
    EXPECT_EQ(bitmap.Width() * bitmap.Height(), rect.Width() * rect.Height()) << file;
    const TMask* mask = frame.Mask();
    // A mask must exist exactly when the frame is transparent or when its decode stopped short of
    // the whole frame.
    EXPECT_EQ(mask != nullptr, frame.Transparent() || !frame.Decoded().Whole()) << file;
    if (mask) {
        EXPECT_EQ(mask->Width() * mask->Height(), rect.Width() * rect.Height()) << file;
    }
    // The bitmap is released once checked; GetBitmap builds it again if it is asked for later.
    frame.ReleaseBitmap();
}

} // namespace

TEST(GifCorpus, EveryFileLoadsOrFailsWithItsName) {
    REQUIRE_CORPUS(corpus);
    int loaded = 0, refused = 0;
    for (const fs::path& file : CorpusGifs(*corpus)) {
        TGIFImage image;
        try {
            image.LoadFromFile(file.string());
        } catch (const EConvertError& error) {
            // A refusal must quote the full path in double quotes.
            EXPECT_NE(std::string(error.what()).find('"' + file.string() + '"'), std::string::npos)
                << error.what();
            ++refused;
            continue;
        }
        ++loaded;
        EXPECT_GT(image.GetCount(), 0) << file;
        for (int i = 0; i < image.GetCount(); ++i)
            ExpectFrameWithinScreen(image, i, file.string());
    }
    // More than 150 files must load, so a loader that refused everything could not pass.
    EXPECT_GT(loaded, 150) << refused << " refused";
}

TEST(GifCorpus, KnownFiles) {
    REQUIRE_CORPUS(corpus);
    // kRefused in Frames marks a case whose load must throw; Detail must then appear in the error
    // text.
    constexpr int kRefused = -1;
    struct TCase {
        const char* File;
        int Frames;
        const char* Detail; // part of the error text, or "" for a clean load
    } cases[] = {
        {"wuffs/gifplayer-muybridge.gif", 380, ""},
        {"image-gif/sample_big.gif", 259, ""},
        {"glide/large_giphy_logo.gif", 85, ""},
        {"pillow/iss634.gif", 42, ""},
        {"wuffs/muybridge.gif", 15, ""},
        {"image-gif/moon_impact.gif", 14, ""}, // bytes after the trailer
        {"pygif/max-width.gif", 1, ""},        // 65535 x 1 is within the budget
        {"pillow/test_extents_transparency.gif", 1, "after frame 1"}, // a second header follows
        {"pygif/max-size.gif", kRefused, "the logical screen is too large (65535 x 65535 pixels)"},
        {"image-gif/issue-101-infinite-empty-loop.gif", kRefused,
         "the logical screen is too large"},
        {"pillow/decompression_bomb.gif", kRefused, "frame 1: "}, // LZW code size 143
        {"pygif/overflow-codes.gif", kRefused, "frame 1: "},      // code size 12
        {"wuffs/hippopotamus.interlaced.truncated.gif", kRefused, "frame 1: "},
        // Its LZW data ends before the last pixel inside a complete block chain: it loads, and
        // the damage is found when the frame is drawn.
        {"wuffs/pixel-data-not-enough.gif", 1, ""},
        {"wuffs/no-frames.gif", kRefused, "the file contains no frames"},
        {"pygif/zero-width.gif", kRefused, "the logical screen is empty (0 x 1)"},
    };
    for (const auto& c : cases) {
        const std::string file = (*corpus / c.File).string();
        TGIFImage image;
        std::string error;
        try {
            image.LoadFromFile(file);
        } catch (const EConvertError& e) {
            error = e.what();
        }
        if (c.Frames == kRefused) {
            EXPECT_NE(error.find(c.Detail), std::string::npos) << c.File << ": " << error;
            continue;
        }
        EXPECT_EQ(error, "") << c.File;
        EXPECT_EQ(image.GetCount(), c.Frames) << c.File;
        // find("") is always 0, so for clean loads this line passes and the next line is what
        // checks that the warning is empty.
        EXPECT_NE(image.DecodeWarning().find(c.Detail), std::string::npos) << c.File;
        EXPECT_EQ(image.DecodeWarning().empty(), *c.Detail == 0) << c.File;
    }
}

TEST(GifCorpus, CutManyFrameFileKeepsItsCompleteFrames) {
    REQUIRE_CORPUS(corpus);
    const auto bytes = ReadBytes((*corpus / "wuffs/gifplayer-muybridge.gif").string());
    ASSERT_GT(bytes.size(), 1000u);
    TGIFImage whole = LoadGif(bytes);
    ASSERT_EQ(whole.GetCount(), 380);
    // Cuts at a third, just past half, and two bytes before the end; each cut must keep at least
    // one frame but fewer than 380, with a warning.
    for (size_t cut : {bytes.size() / 3, bytes.size() / 2 + 17, bytes.size() - 2}) {
        TGIFImage image =
            LoadGif({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)});
        ASSERT_GT(image.GetCount(), 0) << cut;
        ASSERT_LT(image.GetCount(), 380) << cut;
        EXPECT_FALSE(image.DecodeWarning().empty()) << cut;
        for (int i = 0; i < image.GetCount(); ++i) {
            const TGIFSubImage& kept = image.GetImage(i);
            const TGIFSubImage& full = whole.GetImage(i);
            const size_t size = size_t{kept.GetBounds(3)} * kept.GetBounds(4);
            // Equal right edges are checked first, so that the size taken from the kept frame also
            // bounds the full frame's indices.
            ASSERT_EQ(kept.GetBoundsRect().Right, full.GetBoundsRect().Right) << i;
            ASSERT_TRUE(std::equal(kept.Indices(), kept.Indices() + size, full.Indices()))
                << "frame " << i;
        }
    }
}

// pygif ships the expected picture of each case; for single full-screen frames its rules and
// ours coincide, so the frame's bitmap and mask must match it pixel for pixel.
TEST(GifCorpus, SingleFramesMatchTheSuitesPixels) {
    REQUIRE_CORPUS(corpus);
    struct TCase {
        const char* Gif;
        const char* Rgba;
    } cases[] = {
        {"depth1", "white-dot"},
        {"depth2", "white-dot"},
        {"depth3", "white-dot"},
        {"depth4", "white-dot"},
        {"depth5", "white-dot"},
        {"depth6", "white-dot"},
        {"depth7", "white-dot"},
        {"depth8", "white-dot"},
        {"four-colors", "four-colors"},
        {"local-color-table", "white-dot"},
        {"no-global-color-table", "white-dot"},
        {"invalid-background", "white-dot"},
        {"all-reds", "all-reds"},
        {"all-greens", "all-greens"},
        {"all-blues", "all-blues"},
        {"interlace", "all-reds"},
        {"extra-pixels", "white-dot"},
        {"extra-data", "white-dot"},
        {"no-clear", "white-dot"},
        {"no-eoi", "white-dot"},
        {"no-clear-and-eoi", "white-hline2"},
        {"many-clears", "checkerboard"},
        {"double-clears", "checkerboard"},
        {"max-width", "max-width"},
        {"max-height", "max-height"},
        {"4095-codes-clear", "random-image"},
        {"4095-codes", "random-image"},
        {"255-codes", "random-image"},
        {"large-codes", "random-image"},
        {"transparent", "four-colors-transparent"},
        {"invalid-transparent", "four-colors"},
        {"disabled-transparent", "four-colors"},
        {"unset-transparent", "white-dot"},
        {"gif87a", "white-dot"},
    };
    const fs::path folder = *corpus / "pygif";
    for (const auto& c : cases) {
        TGIFImage image;
        image.LoadFromFile((folder / (std::string(c.Gif) + ".gif")).string());
        ASSERT_EQ(image.GetCount(), 1) << c.Gif;
        TGIFSubImage& frame = image.GetImage(0);
        const int width = image.Width(), height = image.Height();
        // The frame must cover the screen exactly, which is the case where the reference rules and
        // the loader's rules agree.
        ASSERT_EQ(frame.GetBounds(3), width) << c.Gif;
        ASSERT_EQ(frame.GetBounds(4), height) << c.Gif;
        const auto rgba = ReadBytes((folder / (std::string(c.Rgba) + ".rgba")).string());
        // The reference holds 4 bytes per pixel in R, G, B, A order.
        ASSERT_EQ(rgba.size(), size_t{4} * width * height) << c.Gif;
        const TBitmap& bitmap = frame.GetBitmap();
        const TMask* mask = frame.Mask();
        // Mismatches are counted, so a bad file reports one failure and not one per pixel.
        int mismatches = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Pixel (x, y) starts at 4 x (y x width + x); at width 10, pixel (3, 2) starts at
                // byte 92.
                const uint8_t* want = &rgba[(size_t{4} * y * width) + 4 * x];
                const bool transparent = mask && mask->At(x, y);
                // Builds an opaque 0xFFRRGGBB value to compare with PixelBGRA; bytes 0x12, 0x34
                // and 0x56 give 0xFF123456.
                const uint32_t colour = 0xFF000000u | want[0] << 16 | want[1] << 8 | want[2];
                // A pixel mismatches when its mask bit disagrees with alpha 0, or when an opaque
                // pixel's colour differs; colours under the mask are not compared.
                if (transparent != (want[3] == 0) ||
                    (!transparent && bitmap.PixelBGRA(x, y) != colour))
                    ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << c.Gif;
    }
}
