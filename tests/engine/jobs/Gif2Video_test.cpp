/*
 * Runs TGif2Video jobs directly on the test thread and checks the written files through probe
 * fields and decoded frames. The tests cover container and codec for each format id, frame counts
 * and lengths from GIF delays, replays and a set duration, compositing of transparent and disposed
 * frames, size rounding, music merging, and how failures end a job. The helpers build a config
 * with no message target, turn probe text into integers, and compare packed RGB colours with a
 * tolerance on each channel.
 */
#include "BaseImage2Video.h"
#include "Gif2Video.h"
#include "GifBytes.h"
#include "JobFixtures.h"
#include "Probe.h"
#include "util/EngineError.h"
#include "util/FileUtils.h"
#include "vidpak/VideoFormat.h"

extern "C" {
#include <libavutil/log.h>
}

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace loopconv;
using namespace testing_support;

namespace {

// Runs one video job the way the worker does, without a worker thread.
std::string ConvertVideo(const TConvertFlagV& task, const TConfigFlagV& config) {
    // ErrorText is empty on success; some failures are thrown as EConvertError instead, as the
    // tests for unwritable or empty output show.
    TGif2Video job(task, config);
    job.ConvertToVideo();
    return job.ErrorText();
}

TConfigFlagV QuietConfig(const std::string& tempDir) {
    // No target, so the job posts no messages.
    return MakeRunConfig(nullptr, TConvertMode::cmVideo, tempDir);
}

int ToInt(const std::string& text) {
    // atoi gives 0 for a missing or non-numeric probe field, which then fails the count checks.
    return std::atoi(text.c_str());
}

// Mean colour of a decoded RGB frame's pixel block.
uint32_t ColourAt(const std::vector<uint8_t>& rgb, int width, int x, int y) {
    // Byte offset of pixel (x, y) in packed RGB rows of 3 bytes per pixel; e.g. width 32 and (24,
    // 24) gives (24*32+24)*3 = 2376. The three bytes are packed as 0xRRGGBB.
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t{rgb[at]} << 16) | (uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
}

bool Near(uint32_t a, uint32_t b, int tolerance = 48) {
    // Checks blue, green and red in turn; any channel differing by more than the tolerance fails.
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// One format id with the container, video codec and frame rate it is expected to produce.
struct TFormatCase {
    int Id;
    const char* Container; // ffprobe format_name contains this
    const char* VideoCodec;
    int FrameRate;
};

} // namespace

TEST(Gif2Video, EveryOfferedFormatWritesAFileThatReadsBackCleanly) {
    const TFormatCase cases[] = {
        {4, "avi", "mpeg4", 25}, {5, "flv", "flv1", 25},         {7, "matroska", "h264", 25},
        {8, "mov", "h264", 25},  {9, "mp4", "h264", 25},         {10, "mp4", "h264", 25},
        {14, "asf", "wmv2", 25}, {16, "mpeg", "mpeg2video", 25}, {17, "mpeg", "mpeg2video", 30},
    };
    TTempDir dir;
    const std::string gif = dir.File("cycle.gif");
    // A 62x62 GIF, so every output is expected to be rounded up to 64x64.
    WriteTestGif(gif, ColourCycleGif(62, 62, 6)); // 6 frames of 4 cs
    for (const auto& c : cases) {
        const std::string out = dir.File("out" + std::to_string(c.Id) + VideoFormatInfo(c.Id).Ext);
        TConvertFlagV task = MakeVideoTask(gif, out, c.Id);
        task.VideoConfig.FrameRate = c.FrameRate;
        // ASSERT stops the test at the first format whose conversion reports an error.
        ASSERT_EQ(ConvertVideo(task, QuietConfig(dir.Path())), "") << c.Id;
        auto format = ProbeFormat(out);
        EXPECT_NE(format["format_name"].find(c.Container), std::string::npos) << c.Id;
        auto video = ProbeStream(out, "v:0");
        EXPECT_EQ(video["codec_name"], c.VideoCodec) << c.Id;
        EXPECT_EQ(video["width"], "64") << c.Id;
        EXPECT_EQ(video["height"], "64") << c.Id;
        EXPECT_EQ(video["pix_fmt"], "yuv420p") << c.Id;
        // 0.24 s: 6 frames at 25 fps, 7.2 rounded to 7 at 30 fps.
        EXPECT_EQ(ToInt(video["nb_read_frames"]), c.FrameRate == 30 ? 7 : 6) << c.Id;
        EXPECT_EQ(video["r_frame_rate"], std::to_string(c.FrameRate) + "/1") << c.Id;
        EXPECT_EQ(DecodeWarnings(out), "") << c.Id;
        // Format 10 is expected to use the H.264 Main profile and the other H.264 formats High.
        if (std::string(c.VideoCodec) == "h264") {
            EXPECT_NE(video["profile"].find(c.Id == 10 ? "Main" : "High"), std::string::npos)
                << c.Id << " " << video["profile"];
        }
        // AVI, FLV and WMV have no field for colour tags; the others carry what we used.
        if (c.Id != 4 && c.Id != 5 && c.Id != 14) {
            EXPECT_EQ(video["color_space"], "smpte170m") << c.Id;
            EXPECT_EQ(video["color_range"], "tv") << c.Id;
        }
    }
}

TEST(Gif2Video, FramesShowTheCompositedPicture) {
    TTempDir dir;
    TTestGif description;
    description.Width = 32;
    description.Height = 32;
    description.GlobalPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    description.BackgroundIndex = 2;
    // Arguments are x, y, width, height, palette index and delay in centiseconds.
    TTestFrame base = SolidFrame(0, 0, 32, 32, 0, 20); // red
    TTestFrame overlay = SolidFrame(0, 0, 32, 32, 3, 20);
    overlay.TransparentIndex = 3; // transparent except a green block
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            overlay.Indices[y * 32 + x] = 1;
    // Disposal 2 clears the overlay's area to the background once it has been shown.
    overlay.Disposal = 2;
    // The last frame covers only the bottom-right corner and is wholly transparent, so the cleared
    // background shows.
    TTestFrame after = SolidFrame(16, 16, 16, 16, 3, 20); // transparent corner: bg shows
    after.TransparentIndex = 3;
    description.Frames = {base, overlay, after};
    const std::string gif = dir.File("layers.gif");
    WriteTestGif(gif, description);
    const std::string out = dir.File("layers.mp4");
    TConvertFlagV task = MakeVideoTask(gif, out);
    task.AutoBKColor = false;
    task.BKColor = 0x00FFFF; // yellow (0x00BBGGRR)
    ASSERT_EQ(ConvertVideo(task, QuietConfig(dir.Path())), "");
    // 20 cs at 25 fps: five video frames per GIF frame.
    EXPECT_EQ(ToInt(ProbeStream(out, "v:0")["nb_read_frames"]), 15);
    // Frames 2, 7 and 12 are the middle of each GIF frame's run of five (0-4, 5-9, 10-14).
    const auto first = DecodeFrameRGB(out, 2);
    const auto second = DecodeFrameRGB(out, 7);
    const auto third = DecodeFrameRGB(out, 12);
    ASSERT_EQ(first.size(), 32u * 32 * 3);
    EXPECT_TRUE(Near(ColourAt(first, 32, 24, 24), 0xFF0000));
    EXPECT_TRUE(Near(ColourAt(second, 32, 4, 4), 0x00FF00));   // opaque part of the overlay
    EXPECT_TRUE(Near(ColourAt(second, 32, 24, 24), 0xFF0000)); // red through transparency
    EXPECT_TRUE(Near(ColourAt(third, 32, 4, 4), 0xFFFF00));    // disposal 2: background colour
    EXPECT_TRUE(Near(ColourAt(third, 32, 24, 4), 0xFFFF00));
}

TEST(Gif2Video, OddSizesAreRoundedUpToMultiplesOfFour) {
    TTempDir dir;
    const std::string gif = dir.File("odd.gif");
    WriteTestGif(gif, ColourCycleGif(101, 75, 2));
    const std::string out = dir.File("odd.mp4");
    ASSERT_EQ(ConvertVideo(MakeVideoTask(gif, out), QuietConfig(dir.Path())), "");
    auto video = ProbeStream(out, "v:0");
    // 101 rounds up to 104 and 75 to 76.
    EXPECT_EQ(video["width"], "104");
    EXPECT_EQ(video["height"], "76");
    const auto frame = DecodeFrameRGB(out, 0);
    // The last pixel is expected red, so the picture fills the rounded size.
    EXPECT_TRUE(Near(ColourAt(frame, 104, 103, 75), 0xFF0000)); // stretched to the corner
}

TEST(Gif2Video, ReplaysAndDurationSetTheFrameCountAndLength) {
    TTempDir dir;
    const std::string gif = dir.File("cycle.gif");
    WriteTestGif(gif, ColourCycleGif(16, 16, 5)); // 5 frames at 25 fps
    struct {
        int32_t LoopTimes;
        int64_t Duration;
        int Frames;
    } cases[] = {{0, 0, 5}, {2, 0, 15}, {2, StrToPTS("00:00:01.500"), 38}};
    for (const auto& c : cases) {
        const std::string out = dir.File("r" + std::to_string(c.Frames) + ".mp4");
        TConvertFlagV task = MakeVideoTask(gif, out);
        task.LoopTimes = c.LoopTimes;
        task.Duration = c.Duration;
        ASSERT_EQ(ConvertVideo(task, QuietConfig(dir.Path())), "");
        EXPECT_EQ(ToInt(ProbeStream(out, "v:0")["nb_read_frames"]), c.Frames);
        // The length must match the frame count at 25 fps, e.g. 38 frames give 1.52 s.
        EXPECT_NEAR(ProbeDuration(out, "v:0"), c.Frames / 25.0, 0.001) << c.Frames;
    }
}

TEST(Gif2Video, MusicIsMergedLoopedOrCut) {
    TTempDir dir;
    const std::string gif = dir.File("cycle.gif");
    WriteTestGif(gif, ColourCycleGif(16, 16, 50)); // 50 frames: 2 s
    WriteSineWav(dir.File("tone.wav"), 0.7, 44100, 1);
    // A looped 0.7 s tone fills the 2 s video; unlooped it stays 0.7 s long, while the video
    // length is unchanged.
    for (bool loop : {true, false}) {
        const std::string out = dir.File(loop ? "loop.mp4" : "once.mp4");
        TConvertFlagV task = MakeVideoTask(gif, out);
        task.MusicFile = dir.File("tone.wav");
        task.MusicLoop = loop;
        ASSERT_EQ(ConvertVideo(task, QuietConfig(dir.Path())), "") << loop;
        auto audio = ProbeStream(out, "a:0");
        EXPECT_EQ(audio["codec_name"], "aac");
        EXPECT_NEAR(ProbeDuration(out, "a:0"), loop ? 2.0 : 0.7, 0.1) << loop;
        EXPECT_NEAR(ProbeDuration(out, "v:0"), 2.0, 0.001);
    }
    // The intermediate video in the temporary folder is gone with the job.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find('{'), std::string::npos) << entry.path();
}

TEST(Gif2Video, AnEncoderErrorBecomesTheTaskErrorAndNoMergeFollows) {
    TTempDir dir;
    const std::string gif = dir.File("cycle.gif");
    WriteTestGif(gif, ColourCycleGif(16, 16, 4));
    WriteSineWav(dir.File("tone.wav"), 0.5, 44100, 1);
    TConvertFlagV task = MakeVideoTask(gif, dir.File("out.mp4"));
    task.MusicFile = dir.File("tone.wav");
    TConfigFlagV config = QuietConfig(dir.Path());
    // An error logged through libav at frame 1 is expected to become the task's error text.
    config.OnCustomDraw = [](TFrameSurface&, int, int, int frame, int) {
        if (frame == 1)
            av_log(nullptr, AV_LOG_ERROR, "simulated encoder failure\n");
    };
    EXPECT_NE(ConvertVideo(task, config).find("simulated encoder failure"), std::string::npos);
    // The job stopped before the merge, so no output exists.
    EXPECT_FALSE(FileExists(dir.File("out.mp4")));
}

TEST(Gif2Video, AnUnwritableDestinationFailsClearly) {
    TTempDir dir;
    const std::string gif = dir.File("cycle.gif");
    WriteTestGif(gif, ColourCycleGif(16, 16, 2));
    // A plain file sits where the output's parent folder would have to be made.
    std::ofstream(dir.File("blocker")) << "a file where a folder should be";
    const std::string out = dir.File("blocker/sub/out.mp4");
    try {
        ConvertVideo(MakeVideoTask(gif, out), QuietConfig(dir.Path()));
        FAIL() << "expected an error";
    } catch (const EConvertError& error) {
        // The thrown error must name the folder that could not be made.
        EXPECT_NE(std::string(error.what()).find("blocker/sub"), std::string::npos) << error.what();
    }
}

// Program streams stamp only some frames; the merge must keep every frame's time in order and
// the last frame stamped, or readers report time going backwards.
TEST(Gif2Video, MusicMergedIntoProgramStreamsDecodesCleanly) {
    TTempDir dir;
    const std::string gif = dir.File("cycle.gif");
    // Busy pictures, some held for many video frames: the repeats are tiny and share packets
    // with their neighbours, so only some frames are stamped.
    const int delaysCs[] = {10, 100, 4, 4, 4, 4, 8, 8, 8, 150, 4, 4};
    TTestGif busy = ColourCycleGif(64, 64, 12);
    for (size_t f = 0; f < busy.Frames.size(); ++f) {
        busy.Frames[f].DelayCs = delaysCs[f];
        for (size_t i = 0; i < busy.Frames[f].Indices.size(); ++i)
            busy.Frames[f].Indices[i] = static_cast<uint8_t>((i * 7 + i / 64 * 3 + f * 5) % 4);
    }
    WriteTestGif(gif, busy);
    WriteSineWav(dir.File("tone.wav"), 0.5, 44100, 2);
    for (int format : {16, 17}) {
        const std::string out = dir.File("music" + std::to_string(format) + ".mpg");
        TConvertFlagV task = MakeVideoTask(gif, out, format);
        task.MusicFile = dir.File("tone.wav");
        task.MusicLoop = false;
        ASSERT_EQ(ConvertVideo(task, QuietConfig(dir.Path())), "") << format;
        EXPECT_EQ(DecodeWarnings(out), "") << format;
        // Both program-stream formats are expected to carry the music as AC-3.
        EXPECT_EQ(ProbeStream(out, "a:0")["codec_name"], "ac3") << format;
    }
}

TEST(Gif2Video, AGifWithNothingToShowNeedsADuration) {
    TTempDir dir;
    // Frames of width or height 0 are never shown.
    WriteBytes(dir.File("empty.gif"), TGifBytes()
                                          .Screen(16, 16, {0xFF0000, 0x00FF00})
                                          .ImageData(0, 0, 0, 16, 2, EmptyLzwData())
                                          .ImageData(0, 0, 16, 0, 2, EmptyLzwData())
                                          .Trailer()
                                          .Bytes());
    TConvertFlagV task = MakeVideoTask(dir.File("empty.gif"), dir.File("empty.mp4"));
    try {
        ConvertVideo(task, QuietConfig(dir.Path()));
        FAIL() << "a video of no frames must be refused";
    } catch (const EConvertError& error) {
        EXPECT_NE(std::string(error.what()).find("empty.gif"), std::string::npos) << error.what();
    }
    // The refused job leaves no output file.
    EXPECT_FALSE(FileExists(dir.File("empty.mp4")));
    // 0.4 s at 25 fps gives the 10 frames expected below.
    task.Duration = StrToPTS("00:00:00.400");
    ASSERT_EQ(ConvertVideo(task, QuietConfig(dir.Path())), "");
    EXPECT_EQ(ToInt(ProbeStream(dir.File("empty.mp4"), "v:0")["nb_read_frames"]), 10);
}
