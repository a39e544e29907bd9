#include "GifBytes.h"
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
        if (i % 4 == 1)
            for (int c = 0; c < 4 + i; ++c)
                frame.LocalPalette.push_back(0xFFFFFFu - static_cast<uint32_t>(c * 0x030201 + i));
        const size_t colours = frame.LocalPalette.empty() ? 32 : frame.LocalPalette.size();
        for (int p = 0; p < frame.Width * frame.Height; ++p)
            frame.Indices.push_back(static_cast<uint8_t>((p * 7 + p / 5 + i * 3) % colours));
        frame.DelayCs = i + 2;
        frame.Disposal = i % 4;
        frame.TransparentIndex = i % 4 == 2 ? 1 : -1;
        gif.Frames.push_back(frame);
    }
    gif.Frames[5].Left = 30; // 3 + 35 % 23 = 15 wide: cut at the right edge
    gif.Frames[7].Left = 45; // nothing on screen
    return gif;
}

// What frame's on-screen part must decode to: the written indices, clipped to the screen.
std::vector<uint8_t> ExpectedIndices(const TTestGif& gif, const TTestFrame& frame) {
    std::vector<uint8_t> indices;
    for (int y = frame.Top; y < std::min(frame.Top + frame.Height, gif.Height); ++y)
        for (int x = frame.Left; x < std::min(frame.Left + frame.Width, gif.Width); ++x)
            indices.push_back(frame.Indices[(y - frame.Top) * frame.Width + (x - frame.Left)]);
    if (frame.Left >= gif.Width || frame.Top >= gif.Height)
        indices.clear();
    return indices;
}

std::vector<uint8_t> IndicesOf(const TGIFSubImage& frame) {
    const TRect rect = frame.ScreenRect();
    const size_t size = size_t(rect.Width()) * rect.Height();
    const uint8_t* indices = frame.Indices();
    return size == 0 ? std::vector<uint8_t>{} : std::vector<uint8_t>(indices, indices + size);
}

std::vector<uint8_t> BitmapBytes(const TBitmap& bitmap) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < bitmap.Height(); ++y)
        bytes.insert(bytes.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + bitmap.Width() * 4);
    return bytes;
}

// Frames are decoded from the file when used, through a cache of the last few.
class GifLazyDecode : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTestGif(FDir.File("varied.gif"), FGif);
        FImage.LoadFromFile(FDir.File("varied.gif"));
        ASSERT_EQ(FImage.GetCount(), static_cast<int>(FGif.Frames.size()));
    }

    void ExpectWrittenIndices(const std::vector<int>& order) {
        for (const int i : order)
            ASSERT_EQ(IndicesOf(FImage.GetImage(i)),
                      ExpectedIndices(FGif, FGif.Frames[static_cast<size_t>(i)]))
                << "frame " << i;
    }

    TTestGif FGif = VariedGif();
    TTempDir FDir;
    TGIFImage FImage;
};

TEST_F(GifLazyDecode, OffScreenFramesKeepTheirDeclaredSize) {
    EXPECT_EQ(FImage.GetImage(5).GetBounds(3), 15);
    EXPECT_EQ(FImage.GetImage(5).ScreenRect().Width(), 10); // cut at the right edge
    EXPECT_EQ(FImage.GetImage(7).GetBounds(1), 45);
    EXPECT_GT(FImage.GetImage(7).GetBounds(3), 0);
    EXPECT_EQ(FImage.GetImage(7).ScreenRect().Width(), 0); // nothing of it on screen
}

TEST_F(GifLazyDecode, IndicesMatchWhatWasWrittenInAnyOrder) {
    std::vector<int> order(static_cast<size_t>(FImage.GetCount()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    ExpectWrittenIndices(order);
    std::reverse(order.begin(), order.end());
    ExpectWrittenIndices(order);
    std::mt19937 random(20261212);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(order.begin(), order.end(), random);
        ExpectWrittenIndices(order);
    }
    // Going back and forth between more frames than the cache holds reuses its buffers for
    // frames of other sizes.
    ExpectWrittenIndices({0, 1, 2, 3, 0, 4, 1, 4, 4, 11, 5, 11, 0});
}

TEST_F(GifLazyDecode, FrameAskedForTwiceInARowIsNotDecodedAgain) {
    for (int i = 0; i < FImage.GetCount(); ++i) {
        const TGIFSubImage& frame = FImage.GetImage(i);
        const uint8_t* first = frame.Indices();
        EXPECT_EQ(frame.Indices(), first) << "frame " << i;
    }
}

TEST_F(GifLazyDecode, BitmapsAreMadeAgainAfterARelease) {
    for (int i = FImage.GetCount() - 1; i >= 0; --i) {
        TGIFSubImage& frame = FImage.GetImage(i);
        const auto first = BitmapBytes(frame.GetBitmap());
        EXPECT_EQ(first.size(), IndicesOf(frame).size() * 4) << i;
        EXPECT_EQ(frame.Mask() != nullptr, frame.Transparent()) << i;
        frame.ReleaseBitmap();
        EXPECT_EQ(BitmapBytes(frame.GetBitmap()), first) << i;
    }
}

// Loading reads no pixel data: a frame whose LZW data is garbage loads, and only using it
// finds the damage.
TEST(GifLazyDecodeDamage, GarbageFrameDataLoadsAndIsFoundWhenUsed) {
    const std::vector<uint8_t> undefinedCodes(40, 0xFF);
    const auto bytes = TGifBytes()
                           .Screen(2, 2, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF})
                           .ImageData(0, 0, 2, 2, 2, undefinedCodes)
                           .Image(0, 0, 2, 2, {1, 2, 3, 0})
                           .Trailer()
                           .Bytes();
    TGIFImage image;
    std::vector<int> reported;
    image.SetFrameDamageHandler([&](int index, const std::string& reason) {
        reported.push_back(index);
        EXPECT_EQ(reason, "undefined LZW code");
    });
    image.LoadFromMemory(bytes.data(), bytes.size(), "garbage.gif");
    EXPECT_EQ(image.GetCount(), 2);
    EXPECT_TRUE(image.DecodeWarning().empty());
    EXPECT_TRUE(reported.empty()) << "loading decodes nothing";
    for (const int i : {0, 0, 1, 0})
        image.GetImage(i).Indices();
    EXPECT_EQ(reported, std::vector<int>{0}) << "reported once";
    EXPECT_FALSE(image.GetImage(0).Decoded().Whole());
    EXPECT_TRUE(image.GetImage(1).Decoded().Whole());
    EXPECT_EQ(IndicesOf(image.GetImage(1)), (std::vector<uint8_t>{1, 2, 3, 0}));
}

} // namespace
