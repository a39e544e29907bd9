/*
 * Feeds damaged and hostile GIF data to the loader and pins the outcome. One outcome is an
 * EConvertError whose text is "Cannot read GIF file" with the quoted name and a reason. Another is
 * a load that keeps the complete frames and reports a DecodeWarning. A third is a frame whose
 * decode records Damage while the load itself succeeds. Files come either from TTestGif encoding
 * or from TGifBytes chained records, so that single fields can be made wrong.
 */
#include "GifBytes.h"
#include "TestGif.h"

#include "gifpak/GifImage.h"
#include "util/EngineError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace loopconv;
using namespace testing_support;

namespace {

const std::vector<uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// The error text of loading the bytes, or "" when they load.
std::string LoadError(const std::vector<uint8_t>& bytes, const std::string& name = "damaged.gif",
                      const TGIFPixelBudget& budget = {}) {
    TGIFImage image;
    image.SetPixelBudget(budget);
    try {
        image.LoadFromMemory(bytes.data(), bytes.size(), name);
    } catch (const EConvertError& error) {
        return error.what();
    }
    return "";
}

TTestFrame TexturedFrame(int size, int seed) {
    TTestFrame frame = SolidFrame(0, 0, size, size, 0);
    // Index i is (i x 7 + i / 5 + seed) % 4, so it stays within the four colours and the seed
    // makes the two frames differ; with seed 1, index 5 is (35 + 1 + 1) % 4 = 1.
    for (size_t i = 0; i < frame.Indices.size(); ++i)
        frame.Indices[i] = static_cast<uint8_t>((i * 7 + i / 5 + seed) % 4);
    return frame;
}

std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, size_t length) {
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)};
}

} // namespace

// Cut at every byte: before the first frame's data is complete the file is an error; from
// there on the frames that were complete are kept, as browsers show such files.
TEST(GifDamage, CutFileKeepsEveryCompleteFrame) {
    const TTestGif twoFrames{16, 16, kPalette, 0, {TexturedFrame(16, 0), TexturedFrame(16, 1)}};
    const TTestGif firstOnly{16, 16, kPalette, 0, {TexturedFrame(16, 0)}};
    const auto bytes = EncodeTestGif(twoFrames);
    const auto firstBytes = EncodeTestGif(firstOnly);
    // The one-frame file without its trailer is a prefix of the two-frame file, so firstEnd marks
    // where frame 1 ends in both.
    ASSERT_TRUE(std::equal(firstBytes.begin(), firstBytes.end() - 1, bytes.begin()));
    const size_t firstEnd = firstBytes.size() - 1; // without the trailer
    const size_t secondEnd = bytes.size() - 1;
    const auto frameOne = TexturedFrame(16, 0).Indices;

    // cut runs up to the full size inclusive, so the untouched file is loaded too.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        const auto prefix = Prefix(bytes, cut);
        if (cut < firstEnd) {
            const std::string error = LoadError(prefix, "cut.gif");
            EXPECT_EQ(error.rfind("Cannot read GIF file \"cut.gif\": ", 0), 0u)
                << cut << ": " << error;
            continue;
        }
        TGIFImage image = LoadGif(prefix);
        // The second frame counts once its data is complete at secondEnd, even though the trailer
        // is still missing.
        ASSERT_EQ(image.GetCount(), cut < secondEnd ? 1 : 2) << "cut at " << cut;
        EXPECT_TRUE(std::equal(frameOne.begin(), frameOne.end(), image.GetImage(0).Indices()))
            << cut;
        // Only the full file loads without a warning; a file that lacks just the trailer still
        // warns.
        EXPECT_EQ(image.DecodeWarning().empty(), cut == bytes.size()) << cut;
    }
}

// Loading never decodes pixels, so damaged LZW data inside a complete block chain costs only
// the rest of that frame when it is drawn: every frame stays, the pixels before the damage too.
TEST(GifDamage, CorruptPixelDataCostsOnlyTheRestOfThatFrame) {
    const std::vector<uint8_t> allOnes(40, 0xFF);                   // codes that were never defined
    // With minimum code size 2, code 4 is clear and code 5 is end of information in GIF's LZW.
    const std::vector<uint8_t> endTooSoon = LzwCodes({4, 1, 5}, 3); // clear, 1 of 4 pixels, end
    struct TCase {
        const char* Name;
        std::vector<uint8_t> Data;
        std::vector<int> RowPixels; // decoded pixels per row
        const char* Reason;
    } cases[] = {
        {"undefined codes", allOnes, {0, 0}, "undefined LZW code"},
        {"end code before the last pixel", endTooSoon, {1, 0}, "the image data ends early"},
        {"no data after the code size", {}, {0, 0}, "the image data ends early"},
    };
    for (const auto& c : cases) {
        // Three frames with the raw data in the middle, so the frames on both sides of the damage
        // can be checked.
        const auto bytes = TGifBytes()
                               .Screen(2, 2, kPalette)
                               .Image(0, 0, 2, 2, {1, 2, 3, 0})
                               .ImageData(0, 0, 2, 2, 2, c.Data)
                               .Image(0, 0, 2, 2, {1, 1, 1, 1})
                               .Trailer()
                               .Bytes();
        TGIFImage image = LoadGif(bytes);
        ASSERT_EQ(image.GetCount(), 3) << c.Name;
        // No warning is expected, because loading does not decode pixels; the damage shows only in
        // Decoded().
        EXPECT_TRUE(image.DecodeWarning().empty()) << c.Name;
        const TGIFDecodedFrame& damaged = image.GetImage(1).Decoded();
        EXPECT_EQ(damaged.Damage, c.Reason) << c.Name;
        EXPECT_EQ(damaged.RowPixels, c.RowPixels) << c.Name;
        // When one pixel was decoded it must be code 1, the only colour code in that stream.
        if (c.RowPixels[0] > 0) {
            EXPECT_EQ(damaged.Indices[0], 1) << c.Name;
        }
        // Pixel (1, 0) is never decoded in any case, so the mask marks it and what lies below
        // shows through.
        EXPECT_EQ(image.GetImage(1).Mask()->At(1, 0), 1) << c.Name << ": undecoded shows through";
        EXPECT_TRUE(image.GetImage(2).Decoded().Whole()) << c.Name;
        EXPECT_EQ(image.GetImage(2).Indices()[3], 1) << c.Name;
    }
}

// A code size byte above 8 is refused by the block walk itself: the frames before it stay.
TEST(GifDamage, CodeSizeAboveEightEndsTheWalk) {
    const std::vector<uint8_t> allOnes(40, 0xFF);
    // Code size 11 in the only frame leaves no frame, so the load fails and names frame 1.
    const auto first = TGifBytes().Screen(2, 2, kPalette).ImageData(0, 0, 2, 2, 11, allOnes);
    const std::string error = LoadError(TGifBytes(first).Trailer().Bytes());
    EXPECT_NE(error.find("\"damaged.gif\": frame 1"), std::string::npos) << error;
    // The same damage after one good frame: that frame is kept and the warning names frame 2.
    const auto second = TGifBytes()
                            .Screen(2, 2, kPalette)
                            .Image(0, 0, 2, 2, {1, 2, 3, 0})
                            .ImageData(0, 0, 2, 2, 11, allOnes)
                            .Trailer()
                            .Bytes();
    TGIFImage image = LoadGif(second);
    EXPECT_EQ(image.GetCount(), 1);
    EXPECT_NE(image.DecodeWarning().find("frame 2"), std::string::npos) << image.DecodeWarning();
}

// Budget cases traced: 11 x 10 = 110 pixels exceeds the 100 in its budget. Three 10 x 10 frames
// reach 300 pixels at frame 3, past 250, while frames 1 and 2 total 200. The 65535 x 1321 frame is
// refused on a 4 x 4 screen, so the frame's own size is checked and not only the screen's.
TEST(GifDamage, RefusesHostileSizesBeforeAllocating) {
    const std::vector<uint8_t> garbage(64, 0xFF);
    struct TCase {
        const char* Name;
        std::vector<uint8_t> Bytes;
        TGIFPixelBudget Budget;
        const char* Reason;
    } cases[] = {
        {"largest screen",
         TGifBytes().Screen(65535, 65535, kPalette).Trailer().Bytes(),
         {},
         "the logical screen is too large (65535 x 65535 pixels)"},
        {"screen of width 0",
         TGifBytes().Screen(0, 1, kPalette).Image(0, 0, 1, 1, {0}).Trailer().Bytes(),
         {},
         "the logical screen is empty (0 x 1)"},
        {"screen of height 0",
         TGifBytes().Screen(5, 0).Trailer().Bytes(),
         {},
         "the logical screen is empty (5 x 0)"},
        {"frame above the budget on a small screen",
         TGifBytes()
             .Screen(4, 4, kPalette)
             .ImageData(0, 0, 65535, 1321, 8, garbage)
             .Trailer()
             .Bytes(),
         {},
         "frame 1 is too large (65535 x 1321 pixels)"},
        {"later frame above the frame budget",
         TGifBytes()
             .Screen(4, 4, kPalette)
             .Image(0, 0, 1, 1, {0})
             .ImageData(0, 0, 11, 10, 8, garbage)
             .Trailer()
             .Bytes(),
         {1000, 100, 1000},
         "frame 2 is too large (11 x 10 pixels)"},
        {"all frames above the total budget",
         TGifBytes()
             .Screen(10, 10, kPalette)
             .Image(0, 0, 10, 10, std::vector<uint8_t>(100, 1))
             .Image(0, 0, 10, 10, std::vector<uint8_t>(100, 2))
             .ImageData(0, 0, 10, 10, 8, garbage)
             .Trailer()
             .Bytes(),
         {1000, 100, 250},
         "the frames up to frame 3 hold more than 250 pixels"},
    };
    // Each reason must follow the fixed prefix, with the name quoted exactly as given.
    for (const auto& c : cases)
        EXPECT_EQ(LoadError(c.Bytes, "big.gif", c.Budget),
                  std::string("Cannot read GIF file \"big.gif\": ") + c.Reason)
            << c.Name;
}

// The name is quoted exactly as passed, here a path containing a space.
TEST(GifDamage, UnreadableInputNamesTheFile) {
    struct TCase {
        const char* Name;
        std::vector<uint8_t> Bytes;
        const char* Reason;
    } cases[] = {
        {"empty", {}, "the file is empty"},
        {"not a GIF", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Data is not in GIF format"},
        {"cut in the header", {'G', 'I', 'F', '8', '9', 'a', 1}, "No screen descriptor detected"},
        {"screen and trailer only", TGifBytes().Screen(2, 2, kPalette).Trailer().Bytes(),
         "the file contains no frames"},
        {"extensions only", TGifBytes().Screen(2, 2, kPalette).Control(5).Trailer().Bytes(),
         "the file contains no frames"},
        {"unknown record before any frame",
         TGifBytes().Screen(2, 2, kPalette).Raw({'G', 'I', 'F'}).Bytes(),
         "before the first frame: Wrong record type detected"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadError(c.Bytes, "/tmp/x y/in.gif"),
                  std::string("Cannot read GIF file \"/tmp/x y/in.gif\": ") + c.Reason)
            << c.Name;

    // A directory named folder.gif must be refused as not a regular file, and a missing file must
    // be refused with the system's text for it.
    TTempDir dir;
    std::filesystem::create_directory(dir.File("folder.gif"));
    for (const auto& [name, reason] : {std::pair{"missing.gif", "No such file or directory"},
                                       std::pair{"folder.gif", "not a regular file"}}) {
        TGIFImage image;
        try {
            image.LoadFromFile(dir.File(name));
            ADD_FAILURE() << name << " loaded";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.what(), "Cannot read GIF file \"" + dir.File(name) + "\": " + reason);
        }
    }
}

TEST(GifDamage, BytesAfterTheTrailerAndUnknownRecordsAfterFramesAreIgnored) {
    const auto base = TGifBytes().Screen(2, 1, kPalette).Image(0, 0, 2, 1, {1, 2});
    const auto afterTrailer = TGifBytes(base).Trailer().Raw({0xDE, 0xAD, 0xBE, 0xEF}).Bytes();
    TGIFImage image = LoadGif(afterTrailer);
    EXPECT_EQ(image.GetCount(), 1);
    EXPECT_TRUE(image.DecodeWarning().empty());

    // A second GIF header where the next block should be.
    const auto second = TGifBytes(base).Raw({'G', 'I', 'F', '8', '9', 'a'}).Bytes();
    TGIFImage joined = LoadGif(second);
    EXPECT_EQ(joined.GetCount(), 1);
    // Reading stops at the second header: frame 1 is kept, and the warning names where reading
    // stopped.
    EXPECT_EQ(joined.DecodeWarning(), "after frame 1: Wrong record type detected");
}
