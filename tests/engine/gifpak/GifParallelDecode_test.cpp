/*
 * Tests that every frame of a many-frame GIF decodes as written, that damage to one frame or a cut
 * file keeps exactly the frames before it, and that RunGIFFrameTasks reports the first failure in
 * index order whatever the thread count. Damaged files are spliced from the encoder's own output.
 * RecordsEnd finds where each frame's records end by encoding only the first n frames, so a frame
 * can be swapped out, or the file cut, at an exact record boundary. ExpectFrameAsWritten compares
 * a loaded frame with its description field by field, and LoadError turns a refused load into its
 * message.
 */
#include "GifBytes.h"
#include "TestGif.h"

#include "gifpak/GifFrameTasks.h"
#include "gifpak/GifImage.h"
#include "util/EngineError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>

using namespace loopconv;
using namespace testing_support;

namespace {

// Frames of varied size and place, every third interlaced, every fourth with a local table
// of its own size (so the LZW code size varies from frame to frame), some transparent.
TTestGif ManyFrameGif(int frameCount) {
    // Left is at most 19 and width at most 28, a total of 47. Top is at most 15 and height at most
    // 24, a total of 39. So every frame lies wholly inside the 48 x 40 screen, and
    // ExpectFrameAsWritten can compare all of its written indices.
    TTestGif gif{48, 40, {}, 0, {}};
    for (uint32_t c = 0; c < 64; ++c)
        gif.GlobalPalette.push_back(c * 0x030507);
    for (int i = 0; i < frameCount; ++i) {
        TTestFrame frame;
        frame.Left = i * 3 % 20;
        frame.Top = i * 5 % 16;
        frame.Width = 4 + i * 7 % 25;
        frame.Height = 1 + i * 11 % 24;
        frame.Interlace = i % 3 == 0;
        // Local tables have between 2 and 16 entries, depending on i % 15.
        if (i % 4 == 1)
            for (int c = 0; c < 2 + i % 15; ++c)
                frame.LocalPalette.push_back(0xFFFFFFu - static_cast<uint32_t>(c * 0x010203 + i));
        // Indices stay below the size of the table the frame uses, 64 or its local count, so every
        // pixel has a defined colour.
        const size_t colours = frame.LocalPalette.empty() ? 64 : frame.LocalPalette.size();
        for (int p = 0; p < frame.Width * frame.Height; ++p)
            frame.Indices.push_back(static_cast<uint8_t>((p * 13 + p / 7 + i * 5) % colours));
        frame.DelayCs = i + 2;
        frame.Disposal = i % 4;
        // Frames with i % 5 == 2 are transparent at index i % 2. For example, frame 2 uses 0 and
        // frame 7 uses 1.
        frame.TransparentIndex = i % 5 == 2 ? i % 2 : -1;
        gif.Frames.push_back(frame);
    }
    return gif;
}

TTestGif FirstFrames(const TTestGif& gif, int count) {
    TTestGif first = gif;
    first.Frames.resize(static_cast<size_t>(count));
    return first;
}

// Where the records of the first n frames end in the encoding of gif (giflib's encoder writes
// the first n frames of a file exactly as the file starts); n = 0: after the screen.
size_t RecordsEnd(const TTestGif& gif, int n) {
    // The GIF trailer is one byte at the very end, so the length minus one is where the n-th
    // frame's last record ends.
    return EncodeTestGif(FirstFrames(gif, n)).size() - 1;
}

std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, size_t length) {
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)};
}

// The error text of loading the bytes, or "" when they load.
std::string LoadError(const std::vector<uint8_t>& bytes, const TGIFPixelBudget& budget = {}) {
    // An empty budget is set unless the caller passes one. Only EConvertError is caught, so any
    // other exception fails the test.
    TGIFImage image;
    image.SetPixelBudget(budget);
    try {
        image.LoadFromMemory(bytes.data(), bytes.size(), "damaged.gif");
    } catch (const EConvertError& error) {
        return error.what();
    }
    return "";
}

// The size asserts must pass before std::equal, which reads Width x Height bytes from
// frame.Indices(). Colours are compared for the table the frame used, local if it had one, with
// 0xFF alpha added. Delays are 2 or more, so they come back unchanged.
void ExpectFrameAsWritten(const TGIFImage& image, const TTestGif& gif, int i) {
    const TTestFrame& expected = gif.Frames[static_cast<size_t>(i)];
    const TGIFSubImage& frame = image.GetImage(i);
    const TRect bounds = frame.GetBoundsRect();
    EXPECT_EQ(bounds.Left, expected.Left) << "frame " << i;
    EXPECT_EQ(bounds.Top, expected.Top) << "frame " << i;
    ASSERT_EQ(bounds.Width(), expected.Width) << "frame " << i;
    ASSERT_EQ(bounds.Height(), expected.Height) << "frame " << i;
    EXPECT_TRUE(std::equal(expected.Indices.begin(), expected.Indices.end(), frame.Indices()))
        << "frame " << i;
    const auto& palette = expected.LocalPalette.empty() ? gif.GlobalPalette : expected.LocalPalette;
    for (size_t c = 0; c < palette.size(); ++c)
        ASSERT_EQ(frame.Colors()[c], 0xFF000000u | palette[c]) << "frame " << i << " colour " << c;
    EXPECT_EQ(frame.DelayEx(), expected.DelayCs) << "frame " << i;
    EXPECT_EQ(frame.DisposalEx(), expected.Disposal) << "frame " << i;
    EXPECT_EQ(frame.TransparentIndex(), expected.TransparentIndex) << "frame " << i;
}

// The gif with frame k's image replaced by a frame of the given LZW code size and data.
std::vector<uint8_t> WithDamagedFrame(const TTestGif& gif, int k, int codeSize,
                                      const std::vector<uint8_t>& data) {
    // Keeps the bytes before frame k's records and inserts a 6 x 5 frame at (1, 1) with the given
    // code size and data. It then appends everything from the end of frame k's records onward,
    // which includes the later frames and the trailer.
    const auto bytes = EncodeTestGif(gif);
    std::vector<uint8_t> damaged = Prefix(bytes, RecordsEnd(gif, k));
    const auto frame = TGifBytes().ImageData(1, 1, 6, 5, codeSize, data).Bytes();
    damaged.insert(damaged.end(), frame.begin(), frame.end());
    const auto after = bytes.begin() + static_cast<std::ptrdiff_t>(RecordsEnd(gif, k + 1));
    damaged.insert(damaged.end(), after, bytes.end());
    return damaged;
}

// Forty bytes with every bit set. The damage cases expect this data to fail to decode.
const std::vector<uint8_t> kUndefinedCodes(40, 0xFF);

} // namespace

// With 40 undamaged frames there must be no warning, and every frame must match its description.
TEST(GifParallelDecode, ManyFramesDecodeAsWrittenFrameByFrame) {
    const TTestGif gif = ManyFrameGif(40);
    TGIFImage image = LoadGif(EncodeTestGif(gif));
    ASSERT_EQ(image.GetCount(), 40);
    EXPECT_TRUE(image.DecodeWarning().empty()) << image.DecodeWarning();
    for (int i = 0; i < image.GetCount(); ++i)
        ExpectFrameAsWritten(image, gif, i);
}

// Whichever thread decodes the damaged frame, the animation ends there as it would decoding
// frame by frame: the frames before it are kept, none after it.
TEST(GifParallelDecode, DamagedFrameKeepsExactlyTheFramesBeforeIt) {
    // The cases put damage in the second, a middle and the last frame, give an LZW stream that
    // ends early, and use code size 11. In every case the frame count equals the damaged frame's
    // index, and the warning counts from 1, so damage at index 17 reads "frame 18".
    const TTestGif gif = ManyFrameGif(40);
    struct TCase {
        int DamagedFrame;
        int CodeSize;
        std::vector<uint8_t> Data;
        const char* Reason;
    } cases[] = {
        {1, 2, kUndefinedCodes, "Image is defective, decoding aborted"},
        {17, 8, kUndefinedCodes, "Image is defective, decoding aborted"},
        {39, 2, kUndefinedCodes, "Image is defective, decoding aborted"},
        {23, 2, LzwCodes({4, 1, 5}, 3), "Image EOF detected before image complete"},
        {30, 11, kUndefinedCodes, "Failed to read from given file"}, // found by the record walk
    };
    for (const auto& c : cases) {
        TGIFImage image = LoadGif(WithDamagedFrame(gif, c.DamagedFrame, c.CodeSize, c.Data));
        ASSERT_EQ(image.GetCount(), c.DamagedFrame) << c.Reason;
        EXPECT_EQ(image.DecodeWarning(),
                  "frame " + std::to_string(c.DamagedFrame + 1) + ": " + c.Reason);
        for (int i = 0; i < image.GetCount(); ++i)
            ExpectFrameAsWritten(image, gif, i);
    }
    // Damage in the first frame leaves no frame to keep. The load throws, and the message puts the
    // file name before the frame warning.
    EXPECT_EQ(LoadError(WithDamagedFrame(gif, 0, 2, kUndefinedCodes)),
              "Cannot read GIF file \"damaged.gif\": frame 1: Image is defective, decoding "
              "aborted");
}

// The record walk reads past a damaged frame before any frame is decoded; what it finds there
// must not count, as decoding frame by frame would never have got there.
TEST(GifParallelDecode, NothingAfterADamagedFrameCounts) {
    // base ends with frame 2 damaged. Each case adds after it something that would fail the load
    // on its own: an 11 x 10 frame the budget refuses, bytes that begin no known record, or a next
    // frame cut 3 bytes short. None may change the result of one frame kept and the frame 2
    // warning.
    const auto base = TGifBytes()
                          .Screen(4, 4, {0x000000, 0xFFFFFF})
                          .Image(0, 0, 4, 4, std::vector<uint8_t>(16, 1))
                          .ImageData(0, 0, 4, 4, 2, kUndefinedCodes);
    const auto garbage = std::vector<uint8_t>(64, 0xFF);
    const TGIFPixelBudget budget{1000, 100, 1000};
    const auto nextFrame = TGifBytes(base).Image(0, 0, 4, 4, std::vector<uint8_t>(16, 0)).Bytes();
    struct TCase {
        const char* Name;
        std::vector<uint8_t> Bytes;
    } cases[] = {
        {"oversized frame", TGifBytes(base).ImageData(0, 0, 11, 10, 8, garbage).Trailer().Bytes()},
        {"unknown record", TGifBytes(base).Raw({'G', 'I', 'F'}).Bytes()},
        {"file cut in the next frame", Prefix(nextFrame, nextFrame.size() - 3)},
    };
    for (const auto& c : cases) {
        TGIFImage image;
        image.SetPixelBudget(budget);
        ASSERT_NO_THROW(image.LoadFromMemory(c.Bytes.data(), c.Bytes.size(), "after.gif"))
            << c.Name;
        EXPECT_EQ(image.GetCount(), 1) << c.Name;
        EXPECT_EQ(image.DecodeWarning(), "frame 2: Image is defective, decoding aborted") << c.Name;
    }

    // An oversized frame before the damage refuses the file as before.
    const auto oversizedFirst = TGifBytes()
                                    .Screen(4, 4, {0x000000, 0xFFFFFF})
                                    .Image(0, 0, 4, 4, std::vector<uint8_t>(16, 1))
                                    .ImageData(0, 0, 11, 10, 8, garbage)
                                    .ImageData(0, 0, 4, 4, 2, kUndefinedCodes)
                                    .Trailer()
                                    .Bytes();
    // Here the oversized frame is frame 2 and the damage comes after it, so the size check counts
    // and the whole load fails.
    EXPECT_EQ(LoadError(oversizedFirst, budget),
              "Cannot read GIF file \"damaged.gif\": frame 2 is too large (11 x 10 pixels)");
}

// Cut at every byte of a many-frame file: exactly the frames whose data is complete are kept.
TEST(GifParallelDecode, CutManyFrameFileKeepsExactlyTheCompleteFrames) {
    // frameEnds[n-1] is where frame n's records end. For each cut from the first frame's end up to
    // the full length, upper_bound counts the ends not past the cut, so a cut exactly at
    // frameEnds[2] keeps 3 frames. Only the uncut file, which still has its trailer, loads without
    // a warning.
    const TTestGif gif = ManyFrameGif(12);
    const auto bytes = EncodeTestGif(gif);
    std::vector<size_t> frameEnds;
    for (int n = 1; n <= 12; ++n)
        frameEnds.push_back(RecordsEnd(gif, n));
    for (size_t cut = frameEnds[0]; cut <= bytes.size(); ++cut) {
        const int complete = static_cast<int>(
            std::upper_bound(frameEnds.begin(), frameEnds.end(), cut) - frameEnds.begin());
        TGIFImage image = LoadGif(Prefix(bytes, cut));
        ASSERT_EQ(image.GetCount(), complete) << "cut at " << cut;
        EXPECT_EQ(image.DecodeWarning().empty(), cut == bytes.size()) << cut;
        for (int i = 0; i < complete; ++i)
            ExpectFrameAsWritten(image, gif, i);
    }
}

TEST(GifFrameTasks, ReturnsTheFirstFailureInIndexOrder) {
    for (unsigned threads : {1u, 2u, 4u}) {
        // The counters are atomic because tasks may run on several threads at once.
        std::vector<std::atomic<int>> runs(300);
        const std::set<size_t> failing = {250, 37, 90};
        const size_t result = RunGIFFrameTasks(
            runs.size(),
            [&](size_t i) {
                ++runs[i];
                return failing.count(i) == 0;
            },
            threads);
        // The lowest failing index, 37, wins even when another thread reaches 90 or 250 first.
        // Tasks up to it run once, later tasks at most once, and one thread runs nothing past it.
        EXPECT_EQ(result, 37u) << threads << " threads";
        for (size_t i = 0; i <= 37; ++i)
            EXPECT_EQ(runs[i].load(), 1) << "task " << i << ", " << threads << " threads";
        for (size_t i = 38; i < runs.size(); ++i)
            EXPECT_LE(runs[i].load(), 1) << "task " << i;
        if (threads == 1) {
            EXPECT_EQ(runs[38].load(), 0) << "one thread stops at the failure";
        }
    }
    // With no tasks the result is 0, and with no failure it is the task count, 5.
    EXPECT_EQ(RunGIFFrameTasks(
                  0, [](size_t) { return false; }, 4),
              0u);
    EXPECT_EQ(RunGIFFrameTasks(
                  5, [](size_t) { return true; }, 4),
              5u);
}

TEST(GifFrameTasks, RethrowsOnlyAnExceptionBeforeEveryFailure) {
    // task(t, f) builds a task that throws at index t and returns false at index f. A throw at 20,
    // before the failure at 37, is rethrown. A throw at 50, after it, is dropped and the result is
    // 37.
    auto task = [](size_t throwAt, size_t failAt) {
        return [=](size_t i) {
            if (i == throwAt)
                throw std::runtime_error("task " + std::to_string(i));
            return i != failAt;
        };
    };
    for (unsigned threads : {1u, 4u}) {
        try {
            RunGIFFrameTasks(100, task(20, 37), threads);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "task 20");
        }
        EXPECT_EQ(RunGIFFrameTasks(100, task(50, 37), threads), 37u);
    }
}
