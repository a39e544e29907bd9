#include "JobFixtures.h"
#include "LoopconvRun.h"
#include "Probe.h"
#include "loopconv/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace testing_support;

TEST(Loopconv, ConvertsAVideoWithTheRequestedSettings) {
    TTempDir dir;
    const std::string gif = MakeGif(dir, "in.gif");
    const auto run = Loopconv(dir, "--size 64x32 --fps 30 --replays 1 " + Quote(gif) + " " +
                                       Quote(dir.File("out.mkv")));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    auto video = ProbeStream(dir.File("out.mkv"), "v:0");
    EXPECT_EQ(video["codec_name"], "h264");
    EXPECT_EQ(video["width"], "64");
    EXPECT_EQ(video["r_frame_rate"], "30/1");
    // 0.16 s at 30 fps is 4.8 frames, rounded 5; twice.
    EXPECT_EQ(std::atoi(video["nb_read_frames"].c_str()), 10);
}

TEST(Loopconv, WritesImageSequencesIntoAFolder) {
    TTempDir dir;
    const std::string gif = MakeGif(dir, "anim.gif", 12);
    const auto run = Loopconv(dir, "--images jpeg --jpeg-quality 80 " + Quote(gif) + " " +
                                       Quote(dir.File("frames")));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(loopconv::FileExists(dir.File("frames/anim_01.jpg")));
    EXPECT_TRUE(loopconv::FileExists(dir.File("frames/anim_12.jpg")));
}

TEST(Loopconv, SeveralInputsConvertAsOneRunIntoAFolder) {
    TTempDir dir;
    const std::string a = MakeGif(dir, "a.gif"), b = MakeGif(dir, "b.gif");
    const auto run = Loopconv(dir, "--format 14 " + Quote(a) + " " + Quote(b) + " " +
                                       Quote(dir.File("videos/")));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(loopconv::FileExists(dir.File("videos/a.wmv")));
    EXPECT_TRUE(loopconv::FileExists(dir.File("videos/b.wmv")));
    EXPECT_NE(run.Stderr.find("[2/2] done"), std::string::npos) << run.Stderr;
}

TEST(Loopconv, FailuresExitNonZeroWithAOneLineReasonAndWriteNothing) {
    struct {
        const char* Name;
        std::string Arguments;
        int ExitCode;
        std::string Reason;
    } cases[] = {
        {"unknown extension", "IN OUT/out.gif", 2, "no video extension"},
        {"bad option value", "--fps zero IN OUT/out.mp4", 2, "--fps"},
        {"size above the engine's limit", "--size 10000x100 IN OUT/out.mp4", 2, "8192"},
        {"unknown option", "--frobnicate IN OUT/out.mp4", 2, "unknown option"},
        {"missing output", "IN", 2, "expected INPUT and OUTPUT"},
        {"undecodable input", "BAD OUT/out.mp4", 1, "bad.gif"},
        {"missing input", "OUT/none.gif OUT/out.mp4", 1, "none.gif"},
        {"empty .gif", "EMPTY OUT/out.mp4", 1, "empty.gif\": the file is empty"},
        {"text named .gif", "TEXT OUT/out.mp4", 1, "text.gif\": not a GIF file"},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        const std::string gif = MakeGif(dir, "in.gif");
        std::ofstream(dir.File("bad.gif")) << "GIF89a\x01";
        std::ofstream(dir.File("empty.gif")).flush();
        std::ofstream(dir.File("text.gif")) << "hello";
        std::filesystem::create_directory(dir.File("out"));
        std::string arguments = c.Arguments;
        for (auto [token, value] : {std::pair<std::string, std::string>{"IN", gif},
                                    {"BAD", dir.File("bad.gif")},
                                    {"EMPTY", dir.File("empty.gif")},
                                    {"TEXT", dir.File("text.gif")},
                                    {"OUT", dir.Path() + "out"}}) {
            for (size_t at; (at = arguments.find(token)) != std::string::npos;)
                arguments.replace(at, token.size(), value);
        }
        const auto run = Loopconv(dir, arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Name << ": " << run.Stderr;
        EXPECT_NE(LastLine(run.Stderr).find(c.Reason), std::string::npos)
            << c.Name << ": " << run.Stderr;
        EXPECT_TRUE(std::filesystem::is_empty(dir.File("out"))) << c.Name;
    }
}

TEST(Loopconv, ExistingOutputsFollowTheOverwriteRule) {
    struct {
        const char* Flag;
        int ExitCode;
        bool Replaced;
    } cases[] = {{"", 1, false}, {"-n", 0, false}, {"-y", 0, true}};
    for (const auto& c : cases) {
        TTempDir dir;
        const std::string gif = MakeGif(dir, "in.gif");
        std::ofstream(dir.File("out.mp4")) << "precious";
        const auto run = Loopconv(dir, std::string(c.Flag) + " " + Quote(gif) + " " +
                                           Quote(dir.File("out.mp4")));
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Flag << ": " << run.Stderr;
        std::ifstream in(dir.File("out.mp4"));
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first != "precious", c.Replaced) << c.Flag;
    }
}

// The music decoder skips a damaged packet as players do: the video is made, and FFmpeg's
// complaint decides nothing. A colon in a relative name is part of the name, not a protocol.
TEST(Loopconv, DamagedMusicAndColonsInNamesStillConvert) {
    TTempDir dir;
    MakeGif(dir, "in.gif", 20);
    if (!WriteDamagedMp3(dir.File("a:b.mp3"), 3))
        GTEST_SKIP() << "the ffmpeg tool is missing";
    const TCommandResult run =
        RunCommand("cd " + Quote(dir.Path()) + " && " + Quote(kLoopconv) +
                   " --duration 00:00:02.000 --music a:b.mp3 in.gif c:d.mp4 </dev/null 2>&1");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(ProbeStream(dir.File("c:d.mp4"), "a:0")["codec_type"], "audio");
    EXPECT_NEAR(ProbeDuration(dir.File("c:d.mp4"), "v:0"), 2.0, 0.1);
}
