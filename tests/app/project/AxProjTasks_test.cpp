/*
 * Tests how a project adds tasks from image files and derives their settings: reading a GIF's
 * size, frame count and background colour, taking video and audio defaults from the configuration
 * and the format's output info, computing the output size for each size mode, pricing the video
 * bit rate, and applying project defaults or one task's settings to all tasks. Each test owns a
 * TAxProjTestEnv, which points user data at a temporary folder and resets the configuration on
 * construction and destruction, so Config() changes stay within one test. Expected bit rates come
 * from PricedBitrate with the same TVideoOutputInfo, so the tests check which size, frame rate and
 * quality get priced rather than fixed numbers.
 */
#include "AxProjTestEnv.h"
#include "Gif2Video.h"
#include "GifBytes.h"
#include "TestGif.h"
#include "imaging/ImageFile.h"
#include "project/AxProj.h"
#include "project/TaskHelpers.h"
#include "util/EngineError.h"
#include "util/Log.h"
#include "vidpak/VideoFormat.h"
#include "vidpak/VideoOutputInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace loopconv;
using testing_support::SolidFrame;
using testing_support::TTestGif;

namespace {

// Task fields hold the video format as a byte, so the enum values are cast once here for
// comparisons and for SetVideoFormat.
constexpr uint8_t kAVI = static_cast<uint8_t>(TVideoFormat::vfAVI);
constexpr uint8_t kMP4 = static_cast<uint8_t>(TVideoFormat::vfMP4);
constexpr uint8_t kMPEG2PAL = static_cast<uint8_t>(TVideoFormat::vfMPEG2PAL);
constexpr uint8_t kMPEG2NTSC = static_cast<uint8_t>(TVideoFormat::vfMPEG2NTSC);

// Returns the bit rate that the format's output info gives for a size, frame rate and quality;
// tests pass it the size they expect the task to be priced on.
int PricedBitrate(uint8_t format, int width, int height, int fps, uint8_t quality) {
    return TVideoOutputInfo(static_cast<TVideoFormat>(format))
        .VBitrate(width, height, fps, static_cast<TVQuality>(quality));
}

class AxProjTasks : public ::testing::Test {
protected:
    TAxProjTestEnv Env;
};

} // namespace

TEST_F(AxProjTasks, AddTaskReadsTheGifAndTakesTheDefaults) {
    TTestGif gif{40, 30, {0x0000FF, 0x00FF00, 0xFF0000}, 2, {}};
    gif.Frames.push_back(SolidFrame(0, 0, 40, 30, 1));
    // The second frame covers only a 10 by 10 patch, yet it is counted, and the source size stays
    // the 40 by 30 screen.
    gif.Frames.push_back(SolidFrame(5, 5, 10, 10, 0));
    const std::string path = Env.Dir.File("clip.gif");
    testing_support::WriteTestGif(path, gif);

    TAxProj project;
    TAxTask& task = project.AddTask(path);

    EXPECT_EQ(task.SrcFile, path);
    EXPECT_EQ(task.Title, "clip");
    EXPECT_EQ(task.FileKind, 6);
    EXPECT_EQ(task.FrameCount, 2);
    EXPECT_EQ(task.SrcWidth, 40);
    EXPECT_EQ(task.SrcHeight, 30);
    EXPECT_EQ(task.Width, 40);
    EXPECT_EQ(task.Height, 30);
    EXPECT_EQ(task.BKColor, 0x0000FFu) << "background index 2 is red, 0x00BBGGRR";
    EXPECT_EQ(task.SrcBKColor, task.BKColor);
    EXPECT_TRUE(task.AutoBKColor);
    EXPECT_EQ(task.SizeMode, 2);
    EXPECT_EQ(task.ImageFormat, 2);
    EXPECT_EQ(task.ImageQuality, 100);
    EXPECT_EQ(task.VideoFormat, kAVI);
    EXPECT_EQ(task.VideoQuality, 2);
    EXPECT_TRUE(task.MusicLoop);
    EXPECT_TRUE(task.Checked);
    const TVideoOutputInfo info(TVideoFormat::vfAVI);
    EXPECT_EQ(task.VideoEncoder, info.DefVideoEncoder);
    EXPECT_EQ(task.AudioEncoder, info.DefAudioEncoder);
    EXPECT_EQ(task.Channels, info.DefChannelCount);
    EXPECT_EQ(task.AudioBitrate, info.DefAudioBitrate);
    EXPECT_EQ(task.SampleRate, info.DefAudioSampleRate);
    // Priced on 40 by 32 rather than 40 by 30: the height is rounded up to a multiple of four, as
    // the bit-rate tests below also show.
    EXPECT_EQ(task.VideoBitrate, PricedBitrate(kAVI, 40, 32, task.FrameRate, 2));
    EXPECT_EQ(project.Tasks.Count(), 1);
}

TEST_F(AxProjTasks, FramesWithoutAreaAreNotCounted) {
    TTestGif gif{8, 8, {0x000000, 0xFFFFFF}, 0, {}};
    gif.Frames.push_back(SolidFrame(0, 0, 8, 8, 1));
    std::vector<uint8_t> bytes = testing_support::EncodeTestGif(gif);
    bytes.pop_back(); // the trailer; giflib's encoder writes no frame of size 0
    // Two hand-made frames, one with zero width and one with zero height, follow the only real
    // frame; the expected count of one shows that frames without area are skipped.
    for (const auto& [width, height] : {std::pair{0, 3}, std::pair{3, 0}}) {
        const uint8_t w = static_cast<uint8_t>(width), h = static_cast<uint8_t>(height);
        // Descriptor, LZW code size 2, one sub-block with the clear and end codes only.
        bytes.insert(bytes.end(), {0x2C, 0, 0, 0, 0, w, 0, h, 0, 0, 2, 1, 0x2C, 0});
    }
    // Puts the trailer removed above back at the end, after the hand-made frames.
    bytes.push_back(0x3B);
    const std::string path = Env.Dir.File("empty-frames.gif");
    testing_support::WriteBytes(path, bytes);

    TAxProj project;
    EXPECT_EQ(project.AddTask(path).FrameCount, 1);
}

// Adding a task walks the GIF's blocks only: garbage in the first frame's LZW data is found
// when the task is converted, as one warning, not when it is added.
TEST_F(AxProjTasks, AddingAGifDecodesNoPixels) {
    const auto bytes = TGifBytes()
                           .Screen(6, 4, {0x000000, 0xFF0000})
                           .ImageData(0, 0, 6, 4, 2, std::vector<uint8_t>(30, 0xFF))
                           .Image(1, 1, 2, 2, {1, 1, 1, 1})
                           .Trailer()
                           .Bytes();
    const std::string path = Env.Dir.File("garbage.gif");
    testing_support::WriteBytes(path, bytes);
    TAxProj project;
    const TAxTask& task = project.AddTask(path);
    // Both frames are counted even though the first one's data is garbage, because adding a task
    // does not decode pixels.
    EXPECT_EQ(task.FrameCount, 2);
    EXPECT_EQ(task.SrcWidth, 6);
    EXPECT_EQ(task.SrcHeight, 4);

    // Converting to an image series does decode pixels; the damage must show in the log as a
    // warning naming frame 1, and the conversion must not throw, or the test would stop here.
    TConfigFlagV config;
    config.ConvertMode = TConvertMode::cmImageSerial;
    // The log goes to a file in the temporary folder and is read back whole after the conversion.
    config.Log = std::make_shared<TLog>(Env.Dir.File("run.log"), "MX_Loopcast_Test_Log");
    TConvertFlagV flags;
    flags.SrcFile = path;
    flags.DestFile = Env.Dir.File("frames/");
    flags.ImageFormat = 0;
    TGif2Video job(flags, config);
    job.ConvertToImageSerial();
    std::ifstream log(Env.Dir.File("run.log"));
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("Warning: GIF frame 1 is damaged (undefined LZW code)"), std::string::npos)
        << text;
}

TEST_F(AxProjTasks, AStillPictureIsOneFrameOnBlack) {
    // A 33 by 21 white PNG: a still picture counts as one frame, and its background is 0 rather
    // than taken from its pixels.
    TBitmap bitmap(33, 21);
    bitmap.Fill(0x00FFFFFF);
    const std::string path = Env.Dir.File("still.png");
    SaveGPImage(bitmap, path, itPNG, 0);

    TAxProj project;
    const TAxTask& task = project.AddTask(path);
    EXPECT_EQ(task.FileKind, 5);
    EXPECT_EQ(task.FrameCount, 1);
    EXPECT_EQ(task.SrcWidth, 33);
    EXPECT_EQ(task.SrcHeight, 21);
    EXPECT_EQ(task.BKColor, 0u);
    EXPECT_EQ(task.SrcBKColor, 0u);
}

// Three unusable inputs, a text file, an undecodable GIF and a missing file, must each throw
// EConvertError and leave the task list empty.
TEST_F(AxProjTasks, AFileThatCannotBeTakenAddsNothing) {
    const std::string text = Env.Dir.File("notes.gif");
    testing_support::WriteBytes(text, {'h', 'e', 'l', 'l', 'o'});
    const std::string broken = Env.Dir.File("broken.gif");
    testing_support::WriteBytes(broken, {'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0, 0xF7});

    TAxProj project;
    try {
        project.AddTask(text);
        FAIL() << "a text file was taken";
    } catch (const EConvertError& error) {
        // The message for an unrecognised file is fixed text, a CRLF and the full path.
        EXPECT_EQ(std::string(error.what()), "Invalid file type:\r\n" + text);
    }
    try {
        project.AddTask(broken);
        FAIL() << "an undecodable GIF was taken";
    } catch (const EConvertError& error) {
        EXPECT_NE(std::string(error.what()).find("broken.gif"), std::string::npos) << error.what();
    }
    EXPECT_THROW(project.AddTask(Env.Dir.File("missing.gif")), EConvertError);
    EXPECT_EQ(project.Tasks.Count(), 0);
}

TEST_F(AxProjTasks, OutputSizeOfEverySizeChoice) {
    struct TCase {
        uint8_t Mode;
        bool KeepCustom;
        int Width, Height;
    };
    // 101 x 75: a quarter is 25.25 x 18.75, a half 50.5 x 37.5 (halves go to the
    // even side).
    const TCase cases[] = {
        {0, true, 25, 19},   {1, true, 50, 38},   {2, true, 101, 75},  {3, true, 202, 150},
        {4, true, 303, 225}, {5, true, 640, 480}, {5, false, 101, 75}, {9, true, 101, 75},
    };
    TAxTask task;
    task.SrcWidth = 101;
    task.SrcHeight = 75;
    task.Width = 640;
    task.Height = 480;
    for (const TCase& c : cases) {
        const TImageSize size = CalcOutputSize(task, c.Mode, c.KeepCustom);
        EXPECT_EQ(size.Width, c.Width) << "mode " << int(c.Mode);
        EXPECT_EQ(size.Height, c.Height) << "mode " << int(c.Mode);
    }
}

TEST_F(AxProjTasks, RoundHalfEvenGoesToTheEvenNeighbour) {
    // Exact halves go to the even neighbour (18.5 to 18, 19.5 to 20, 0.5 to 0); other fractions go
    // to the nearest integer.
    EXPECT_EQ(RoundHalfEven(18.5), 18);
    EXPECT_EQ(RoundHalfEven(19.5), 20);
    EXPECT_EQ(RoundHalfEven(18.75), 19);
    EXPECT_EQ(RoundHalfEven(25.25), 25);
    EXPECT_EQ(RoundHalfEven(0.5), 0);
}

TEST_F(AxProjTasks, AQuarterOfA101x75GifIs25x19) {
    TAxProj project;
    TAxTask& task = project.AddTask(Env.Gif("q.gif", 101, 75));
    task.SizeMode = 0;
    UpdateOutputValues(task);
    EXPECT_EQ(task.Width, 25);
    EXPECT_EQ(task.Height, 19);
    // The output stays 25 by 19, but the bit rate is priced on 28 by 20, each side rounded up to a
    // multiple of four.
    EXPECT_EQ(task.VideoBitrate, PricedBitrate(task.VideoFormat, 28, 20, task.FrameRate, 2));
}

TEST_F(AxProjTasks, TheBitRateIsPricedOnTheSizeRoundedUpToFours) {
    TAxProj project;
    TAxTask& task = project.AddTask(Env.Gif("wide.gif", 250, 130));
    SetVideoFormat(task, kMP4, 1, true);
    UpdateOutputValues(task);
    EXPECT_EQ(task.Width, 250);
    EXPECT_EQ(task.Height, 130);
    // The size 250 by 130 is kept for output, while pricing uses 252 by 132.
    EXPECT_EQ(task.VideoBitrate, PricedBitrate(kMP4, 252, 132, task.FrameRate, 1));
}

TEST_F(AxProjTasks, CustomSizeAndCustomBitRateSurviveRecalculation) {
    TAxProj project;
    TAxTask& task = project.AddTask(Env.Gif("c.gif", 100, 80));
    task.SizeMode = 5;
    task.Width = 333;
    task.Height = 222;
    // Quality 3 is the custom quality (see the default-quality test below); with it and size mode
    // 5, neither recalculation nor a format change alters the size or the bit rate.
    task.VideoQuality = 3;
    task.VideoBitrate = 1234567;
    UpdateOutputValues(task);
    SetVideoFormat(task, kMP4, 3, true);
    UpdateOutputValues(task);
    EXPECT_EQ(task.Width, 333);
    EXPECT_EQ(task.Height, 222);
    EXPECT_EQ(task.VideoBitrate, 1234567);

    // Leaving the custom quality makes the bit rate priced again, on 333 by 222 rounded up to 336
    // by 224.
    task.VideoQuality = 0;
    UpdateOutputValues(task);
    EXPECT_EQ(task.VideoBitrate, PricedBitrate(kMP4, 336, 224, task.FrameRate, 0));
}

TEST_F(AxProjTasks, MpegTwoFormatsFixTheirFrameRates) {
    TAxProj project;
    TAxTask& task = project.AddTask(Env.Gif("m.gif", 64, 48));
    // SetVideoFormat is told to keep the frame rate, so it is UpdateOutputValues that imposes 30
    // for NTSC and 25 for PAL over the 12 set before.
    for (const auto& [format, fps] : {std::pair{kMPEG2NTSC, 30}, std::pair{kMPEG2PAL, 25}}) {
        task.FrameRate = 12;
        SetVideoFormat(task, format, 2, false);
        UpdateOutputValues(task);
        EXPECT_EQ(task.FrameRate, fps) << "format " << int(format);
    }
    // A new task gets the format's frame rate, whatever DefFPS says.
    Config().SetDefFPS(7);
    Config().SetDefVideoFormat(TVideoFormat::vfMPEG2NTSC);
    EXPECT_EQ(project.AddTask(Env.Gif("n.gif", 64, 48)).FrameRate, 30);
    Config().SetDefVideoFormat(TVideoFormat::vfMPEG2PAL);
    EXPECT_EQ(project.AddTask(Env.Gif("p.gif", 64, 48)).FrameRate, 25);
}

// With its last argument false, SetVideoFormat changes the format, quality and encoder but keeps
// the frame rate and the bit rate; with true it replaces the frame rate.
TEST_F(AxProjTasks, SetVideoFormatLeavesTheBitRateAndOptionallyTheFrameRate) {
    TAxTask task;
    task.FrameRate = 13;
    task.VideoBitrate = 777;
    SetVideoFormat(task, kMP4, 1, false);
    EXPECT_EQ(task.VideoFormat, kMP4);
    EXPECT_EQ(task.VideoQuality, 1);
    EXPECT_EQ(task.FrameRate, 13);
    EXPECT_EQ(task.VideoBitrate, 777);
    EXPECT_EQ(task.VideoEncoder, TVideoOutputInfo(TVideoFormat::vfMP4).DefVideoEncoder);
    SetVideoFormat(task, kMP4, 1, true);
    EXPECT_NE(task.FrameRate, 13);
}

TEST_F(AxProjTasks, ACustomDefaultQualityBringsTheDefaultBitRate) {
    // When the default quality is custom, a new task takes the configured default bit rate instead
    // of a priced one.
    Config().SetDefVideoQuality(TVQuality::vqCustom);
    Config().SetDefVideoBitrate(2500000);
    TAxProj project;
    const TAxTask& task = project.AddTask(Env.Gif("b.gif", 64, 48));
    EXPECT_EQ(task.VideoQuality, 3);
    EXPECT_EQ(task.VideoBitrate, 2500000);
}

TEST_F(AxProjTasks, FindAndCheckedTasks) {
    TAxProj project;
    TAxTask& a = project.AddTask(Env.Gif("a.gif", 8, 8));
    TAxTask& b = project.AddTask(Env.Gif("b.gif", 8, 8));
    TAxTask& c = project.AddTask(Env.Gif("c.gif", 8, 8));
    // FindTask compares paths exactly, so "B.gif" does not find b.gif.
    EXPECT_EQ(project.FindTask(b.SrcFile), &b);
    EXPECT_EQ(project.FindTask(Env.Dir.File("B.gif")), nullptr) << "file names keep their case";
    EXPECT_EQ(project.FindTask(Env.Dir.File("d.gif")), nullptr);

    b.Checked = false;
    // GetCheckedTask counts checked tasks only, so with b unchecked index 1 is c; negative or
    // past-end indices give null.
    EXPECT_EQ(project.GetCheckedTask(0), &a);
    EXPECT_EQ(project.GetCheckedTask(1), &c);
    EXPECT_EQ(project.GetCheckedTask(2), nullptr);
    EXPECT_EQ(project.GetCheckedTask(-1), nullptr);
    a.Checked = c.Checked = false;
    EXPECT_EQ(project.GetCheckedTask(0), nullptr);
}

TEST_F(AxProjTasks, OutputGoesBesideTheInputOrIntoTheProjectFolder) {
    // The project reads its folder settings from the configuration when it is created, so these
    // must be set first.
    Config().SetDefUseInputDir(false);
    Config().SetDefOutputDir("/out/videos/");
    TAxProj project;
    EXPECT_FALSE(project.UseInputDir);
    EXPECT_EQ(project.OutputDir, "/out/videos/");
    TAxTask& task = project.AddTask(Env.Gif("clip.gif", 8, 8));
    task.Title = "final";
    SetVideoFormat(task, kMP4, 2, true);
    EXPECT_EQ(project.GetOutputFolder(task), "/out/videos/");
    // The output file is the folder, the task title and the format's extension, here "final.mp4".
    EXPECT_EQ(project.GetOutputFile(task), "/out/videos/final.mp4");
    project.UseInputDir = true;
    EXPECT_EQ(project.GetOutputFolder(task), Env.Dir.Path());
    EXPECT_EQ(project.GetOutputFile(task), Env.Dir.File("final.mp4"));
}

TEST_F(AxProjTasks, ApplyDefaultsResetsEveryTaskAndAddsTheSuffix) {
    TAxProj project;
    TAxTask& task = project.AddTask(Env.Gif("clip.gif", 64, 48));
    task.Title = "renamed";
    task.ImageQuality = 5;
    Config().SetDefOutputDir("/elsewhere/");
    Config().SetDefUseInputDir(false);
    Config().SetDefVideoFormat(TVideoFormat::vfMPEG2NTSC);
    Config().SetDefImageFormat(itJPEG);
    Config().SetDefImageQuality(80);
    Config().SetDefOutputSuffix("_web");

    // ApplyDefaults(false) resets the project's folder settings and each task's format, frame rate
    // and image settings but keeps the title; with true the title is rebuilt from the source name
    // and the configured suffix, so "renamed" becomes "clip_web".
    project.ApplyDefaults(false);
    EXPECT_EQ(project.OutputDir, "/elsewhere/");
    EXPECT_FALSE(project.UseInputDir);
    EXPECT_EQ(task.Title, "renamed");
    EXPECT_EQ(task.VideoFormat, kMPEG2NTSC);
    EXPECT_EQ(task.FrameRate, 30);
    EXPECT_EQ(task.ImageFormat, 1);
    EXPECT_EQ(task.ImageQuality, 80);

    project.ApplyDefaults(true);
    EXPECT_EQ(task.Title, "clip_web");
}

TEST_F(AxProjTasks, ApplyToAllCopiesSettingsButNotIdentity) {
    TAxProj project;
    TAxTask& source = project.AddTask(Env.Gif("s.gif", 100, 60));
    TAxTask& custom = project.AddTask(Env.Gif("t.gif", 40, 20));
    TAxTask& plain = project.AddTask(Env.Gif("u.gif", 80, 40));
    custom.SizeMode = 5;
    custom.Width = 50;
    custom.Height = 30;
    plain.BKColor = 0x123456;
    plain.VideoBitrate = 999;
    plain.Checked = false;
    source.SizeMode = 1;
    source.AutoBKColor = true;
    source.BKColor = 0xABCDEF;
    source.MusicFile = "/music/loop.mp3";
    source.MusicLoop = false;
    source.Speed = 2.0;
    source.LoopMode = 2;
    source.LoopTimes = 3;
    source.Duration = 5 * Unit_Nano;
    SetVideoFormat(source, kMP4, 1, true);

    // ApplyToAll copies size mode, background, video, music, speed and loop settings, but not the
    // title, checked state or source size.
    project.ApplyToAll(source, true);
    EXPECT_EQ(plain.SizeMode, 1);
    EXPECT_EQ(plain.Width, 40);
    EXPECT_EQ(plain.Height, 20);
    EXPECT_EQ(plain.BKColor, 0x123456u) << "an automatic background is not a colour to copy";
    EXPECT_EQ(plain.VideoFormat, kMP4);
    EXPECT_EQ(plain.VideoQuality, 1);
    // The copied quality is priced again on plain's own 40 by 20 size, already a multiple of four
    // on both sides.
    EXPECT_EQ(plain.VideoBitrate, PricedBitrate(kMP4, 40, 20, plain.FrameRate, 1));
    EXPECT_EQ(plain.MusicFile, "/music/loop.mp3");
    EXPECT_FALSE(plain.MusicLoop);
    EXPECT_EQ(plain.Speed, 2.0);
    EXPECT_EQ(plain.LoopMode, 2);
    EXPECT_EQ(plain.LoopTimes, 3);
    EXPECT_EQ(plain.Duration, 5 * Unit_Nano);
    EXPECT_EQ(plain.Title, "u");
    EXPECT_FALSE(plain.Checked);
    EXPECT_EQ(plain.SrcWidth, 80);
    EXPECT_EQ(custom.SizeMode, 1) << "the size choice is copied, the custom size recomputed";
    // Mode 1 halves custom's 40 by 20 source to 20 by 10, replacing its 50 by 30 custom size.
    EXPECT_EQ(custom.Width, 20);
    EXPECT_EQ(custom.Height, 10);

    // With the source in custom size, fixed background and custom quality, the targets switch to
    // mode 5 but keep their current size, and take the background colour and the 4000000 bit rate
    // as given.
    source.SizeMode = 5;
    source.AutoBKColor = false;
    source.VideoQuality = 3;
    source.VideoBitrate = 4000000;
    project.ApplyToAll(source, true);
    EXPECT_EQ(plain.SizeMode, 5);
    EXPECT_EQ(plain.Width, 40) << "a task switched to custom keeps its own size";
    EXPECT_EQ(plain.BKColor, 0xABCDEFu);
    EXPECT_FALSE(plain.AutoBKColor);
    EXPECT_EQ(plain.VideoBitrate, 4000000);
    EXPECT_EQ(source.Title, "s");
}
