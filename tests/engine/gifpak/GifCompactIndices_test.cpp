/*
 * Loads one generated GIF twice, once as usual and once with CompactIndexBytes at 0, so that every
 * frame with pixels keeps its codes, and checks that the two loads agree. SetUp writes the file
 * and loads both images before each test. The tests ask for indices, bitmaps and masks in varied
 * orders and check that a repeated request reuses the decoded buffer. They also check that compact
 * mode starts only above the threshold and that a cut file ends with the same frames and warning.
 */
#include "TestGif.h"

#include "gifpak/GifImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace loopconv;
using namespace testing_support;

namespace {

// Frames of varied size and place, some interlaced, some with a local table, some
// transparent, one cut by the screen's edge and one wholly off screen (no pixels to keep).
TTestGif VariedGif() {
    // A 40 x 30 screen with 32 global colours. Frame i starts at (i*3 % 17, i*5 % 13) and is 3 +
    // i*7 % 23 wide by 2 + i*11 % 17 high, so frame 4 sits at (12, 7) and is 8 x 12.
    TTestGif gif{40, 30, {}, 0, {}};
    for (uint32_t c = 0; c < 32; ++c)
        gif.GlobalPalette.push_back(c * 0x070503);
    for (int i = 0; i < 12; ++i) {
        TTestFrame frame;
        frame.Left = i * 3 % 17;
        frame.Top = i * 5 % 13;
        frame.Width = 3 + i * 7 % 23;
        frame.Height = 2 + i * 11 % 17;
        frame.Interlace = i % 3 == 0;
        // Frames 1, 5 and 9 get a local table of 4 + i colours.
        if (i % 4 == 1)
            for (int c = 0; c < 4 + i; ++c)
                frame.LocalPalette.push_back(0xFFFFFFu - static_cast<uint32_t>(c * 0x030201 + i));
        // Indices wrap at the size of the table in force, so every code names a real colour.
        const size_t colours = frame.LocalPalette.empty() ? 32 : frame.LocalPalette.size();
        for (int p = 0; p < frame.Width * frame.Height; ++p)
            frame.Indices.push_back(static_cast<uint8_t>((p * 7 + p / 5 + i * 3) % colours));
        frame.DelayCs = i + 2;
        frame.Disposal = i % 4;
        frame.TransparentIndex = i % 4 == 2 ? 1 : -1;
        gif.Frames.push_back(frame);
    }
    // 30 + 15 = 45 passes the 40-wide screen by 5 columns; frame 7 is 3 + 49 % 23 = 6 wide and
    // starts past the edge.
    gif.Frames[5].Left = 30; // 3 + 35 % 23 = 15 wide: cut at the right edge
    gif.Frames[7].Left = 45; // nothing on screen
    return gif;
}

// Sums GetBounds(3) x GetBounds(4) over all frames, widening to 64 bits before multiplying;
// CompactOnlyAboveTheThreshold sets its thresholds from this total.
int64_t IndexBytes(const TGIFImage& image) {
    int64_t bytes = 0;
    for (int i = 0; i < image.GetCount(); ++i)
        bytes += int64_t{image.GetImage(i).GetBounds(3)} * image.GetImage(i).GetBounds(4);
    return bytes;
}

std::vector<uint8_t> IndicesOf(const TGIFSubImage& frame) {
    const size_t size = size_t{frame.GetBounds(3)} * frame.GetBounds(4);
    const uint8_t* indices = frame.Indices();
    // A frame with no pixels gives an empty vector without reading through the pointer.
    return size == 0 ? std::vector<uint8_t>{} : std::vector<uint8_t>(indices, indices + size);
}

std::vector<uint8_t> BitmapBytes(const TBitmap& bitmap) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < bitmap.Height(); ++y)
        bytes.insert(bytes.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + bitmap.Width() * 4);
    return bytes;
}

std::vector<uint8_t> MaskBytes(const TMask* mask) {
    std::vector<uint8_t> bytes;
    for (int y = 0; mask && y < mask->Height(); ++y)
        bytes.insert(bytes.end(), mask->ScanLine(y), mask->ScanLine(y) + mask->Width());
    return bytes;
}

// The same file loaded as usual and with every frame keeping its codes.
class GifCompactIndices : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTestGif(FDir.File("varied.gif"), VariedGif());
        FNormal.LoadFromFile(FDir.File("varied.gif"));
        TGIFPixelBudget budget;
        // With a threshold of 0, any file that holds index bytes is loaded in compact mode.
        budget.CompactIndexBytes = 0;
        FCompact.SetPixelBudget(budget);
        FCompact.LoadFromFile(FDir.File("varied.gif"));
        ASSERT_EQ(FCompact.GetCount(), FNormal.GetCount());
    }

    void ExpectSameIndices(const std::vector<int>& order) {
        for (const int i : order)
            ASSERT_EQ(IndicesOf(FCompact.GetImage(i)), IndicesOf(FNormal.GetImage(i)))
                << "frame " << i;
    }

    TTempDir FDir;
    TGIFImage FNormal;
    TGIFImage FCompact;
};

TEST_F(GifCompactIndices, EveryFrameOnScreenKeepsItsCodesOnlyInCompactMode) {
    for (int i = 0; i < FCompact.GetCount(); ++i) {
        // Frame 7 is the one frame with no width left on screen, so in compact mode it alone keeps
        // no codes.
        const bool onScreen = FCompact.GetImage(i).GetBounds(3) > 0;
        EXPECT_EQ(FCompact.GetImage(i).KeepsCodes(), onScreen) << "frame " << i;
        EXPECT_FALSE(FNormal.GetImage(i).KeepsCodes()) << "frame " << i;
        EXPECT_EQ(FCompact.GetImage(i).GetBoundsRect().Right,
                  FNormal.GetImage(i).GetBoundsRect().Right)
            << "frame " << i;
    }
    EXPECT_EQ(FCompact.GetImage(7).GetBounds(3), 0) << "the off-screen frame stays empty";
}

TEST_F(GifCompactIndices, IndicesMatchTheNormalModeInAnyOrder) {
    std::vector<int> order(static_cast<size_t>(FCompact.GetCount()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    ExpectSameIndices(order);
    std::reverse(order.begin(), order.end());
    ExpectSameIndices(order);
    // A fixed seed makes the five shuffled orders the same on every run.
    std::mt19937 random(20261212);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(order.begin(), order.end(), random);
        ExpectSameIndices(order);
    }
    // Going back and forth between more frames than the cache holds reuses its buffers for
    // frames of other sizes.
    ExpectSameIndices({0, 1, 2, 3, 0, 4, 1, 4, 4, 11, 5, 11, 0});
}

TEST_F(GifCompactIndices, FrameAskedForTwiceInARowIsNotDecodedAgain) {
    for (int i = 0; i < FCompact.GetCount(); ++i) {
        const TGIFSubImage& frame = FCompact.GetImage(i);
        if (!frame.KeepsCodes())
            continue;
        // The second call must return the same pointer, showing that the last decoded frame is
        // reused rather than decoded again.
        const uint8_t* first = frame.Indices();
        EXPECT_EQ(frame.Indices(), first) << "frame " << i;
    }
}

TEST_F(GifCompactIndices, BitmapsAndMasksMatchTheNormalMode) {
    // Walks from the last frame down, so frames are decoded against the order of the file.
    for (int i = FCompact.GetCount() - 1; i >= 0; --i) {
        TGIFSubImage& compact = FCompact.GetImage(i);
        TGIFSubImage& normal = FNormal.GetImage(i);
        EXPECT_EQ(BitmapBytes(compact.GetBitmap()), BitmapBytes(normal.GetBitmap())) << i;
        EXPECT_EQ(MaskBytes(compact.Mask()), MaskBytes(normal.Mask())) << i;
        EXPECT_EQ(compact.Mask() == nullptr, normal.Mask() == nullptr) << i;
        compact.ReleaseBitmap();
        EXPECT_EQ(BitmapBytes(compact.GetBitmap()), BitmapBytes(normal.GetBitmap()))
            << i << ": made again after a release";
    }
}

TEST_F(GifCompactIndices, CompactOnlyAboveTheThreshold) {
    const int64_t total = IndexBytes(FNormal);
    struct TCase {
        int64_t Threshold;
        bool Compact;
    };
    // Compacting starts only when the index bytes exceed the threshold: one byte under the total
    // compacts, and the total itself does not.
    for (const TCase& c : {TCase{total - 1, true}, TCase{total, false}}) {
        TGIFPixelBudget budget;
        budget.CompactIndexBytes = c.Threshold;
        TGIFImage image;
        image.SetPixelBudget(budget);
        image.LoadFromFile(FDir.File("varied.gif"));
        EXPECT_EQ(image.GetImage(0).KeepsCodes(), c.Compact) << "threshold " << c.Threshold;
    }
}

// A file cut inside its last frame: the same frames and warning as when indices are kept.
TEST_F(GifCompactIndices, DamagedFileKeepsTheSameFramesAndWarning) {
    auto bytes = ReadBytes(FDir.File("varied.gif"));
    // Dropping the last 12 bytes cuts into the last frame's data.
    bytes.resize(bytes.size() - 12);
    TGIFImage normal, compact;
    normal.LoadFromMemory(bytes.data(), bytes.size(), "cut.gif");
    TGIFPixelBudget budget;
    budget.CompactIndexBytes = 0;
    compact.SetPixelBudget(budget);
    compact.LoadFromMemory(bytes.data(), bytes.size(), "cut.gif");
    // The warning must exist first, or matching it would prove nothing.
    ASSERT_FALSE(normal.DecodeWarning().empty());
    EXPECT_EQ(compact.DecodeWarning(), normal.DecodeWarning());
    ASSERT_EQ(compact.GetCount(), normal.GetCount());
    for (int i = 0; i < compact.GetCount(); ++i)
        EXPECT_EQ(IndicesOf(compact.GetImage(i)), IndicesOf(normal.GetImage(i))) << "frame " << i;
}

} // namespace
