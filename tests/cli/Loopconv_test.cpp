/*
 * Drives the built loopconv program as a child process and checks its exit codes, its standard
 * error and the files it leaves behind. Each test makes a fresh temporary directory and writes
 * small colour-cycling GIFs into it with MakeGif. It then calls Loopconv, which runs one shell
 * command, sends standard error to a file in that directory and reads the file back. Success cases
 * inspect outputs with ProbeStream or by checking that files exist. The table-driven failure and
 * overwrite tests make a new directory for each row, so nothing carries over between rows.
 */
#include "JobFixtures.h"
#include "Probe.h"
#include "util/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace testing_support;

namespace {

// Path to the built program, fixed at compile time from the build directory; the tests run it
// rather than calling the engine directly.
const std::string kLoopconv = LOOPCAST_BINARY_DIR "/bin/loopconv";

// Exit status and the whole standard error text of one run.
struct TRunResult {
    int ExitCode;
    std::string Stderr;
};

// Runs loopconv with standard input closed, as scripts and CI do.
TRunResult Loopconv(const TTempDir& dir, const std::string& arguments) {
    // The ">" redirection truncates, so a second run in the same directory replaces the first
    // run's text rather than appending to it.
    const std::string errFile = dir.File("stderr.txt");
    const TCommandResult result =
        RunCommand(Quote(kLoopconv) + " " + arguments + " </dev/null 2>" + Quote(errFile));
    std::ifstream in(errFile);
    // The whole file is read in one pass; a run that wrote nothing to standard error gives an
    // empty string.
    return {result.ExitCode, std::string(std::istreambuf_iterator<char>(in), {})};
}

// Returns the path the GIF was written to, so callers can pass it straight into the argument text.
std::string MakeGif(const TTempDir& dir, const std::string& name, int frames = 4) {
    WriteTestGif(dir.File(name), ColourCycleGif(20, 10, frames));
    return dir.File(name);
}

// Trailing newlines are skipped first. For "a\nb\n", end is 2 and start is 1, so substr(2, 1)
// gives "b". With no newline before the text, start is npos and end - start wraps round to end +
// 1, the whole text up to end. Empty text gives "".
std::string LastLine(const std::string& text) {
    const auto end = text.find_last_not_of('\n');
    const auto start = text.find_last_of('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

} // namespace

TEST(Loopconv, ConvertsAVideoWithTheRequestedSettings) {
    TTempDir dir;
    const std::string gif = MakeGif(dir, "in.gif");
    const auto run = Loopconv(dir, "--size 64x32 --fps 30 --replays 1 " + Quote(gif) + " " +
                                       Quote(dir.File("out.mkv")));
    // ASSERT stops the test before probing a file that was never written, and prints the program's
    // standard error.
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
    // Frame files take the input's stem plus a two-digit number counted from 01, so twelve frames
    // end at _12.
    EXPECT_TRUE(loopconv::FileExists(dir.File("frames/anim_01.jpg")));
    EXPECT_TRUE(loopconv::FileExists(dir.File("frames/anim_12.jpg")));
}

TEST(Loopconv, SeveralInputsConvertAsOneRunIntoAFolder) {
    TTempDir dir;
    const std::string a = MakeGif(dir, "a.gif"), b = MakeGif(dir, "b.gif");
    // The output ends in a slash, so it names a folder and each input's stem becomes a file name
    // in it.
    const auto run = Loopconv(dir, "--format 14 " + Quote(a) + " " + Quote(b) + " " +
                                       Quote(dir.File("videos/")));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(loopconv::FileExists(dir.File("videos/a.wmv")));
    EXPECT_TRUE(loopconv::FileExists(dir.File("videos/b.wmv")));
    // Standard error must report the second of two inputs as done.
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
        {"unknown option", "--frobnicate IN OUT/out.mp4", 2, "unknown option"},
        {"missing output", "IN", 2, "expected INPUT and OUTPUT"},
        {"undecodable input", "BAD OUT/out.mp4", 1, "bad.gif"},
        {"missing input", "OUT/none.gif OUT/out.mp4", 1, "none.gif"},
    };
    // Each row gets a fresh directory holding a good GIF, a broken bad.gif and an empty out
    // folder, so the final is_empty check shows that a failing run wrote nothing.
    for (const auto& c : cases) {
        TTempDir dir;
        const std::string gif = MakeGif(dir, "in.gif");
        // Only the GIF signature and one byte: the file exists but cannot be decoded.
        std::ofstream(dir.File("bad.gif")) << "GIF89a\x01";
        std::filesystem::create_directory(dir.File("out"));
        std::string arguments = c.Arguments;
        // Every occurrence of each placeholder is replaced, restarting the search from the front
        // after each replacement.
        for (auto [token, value] : {std::pair<std::string, std::string>{"IN", gif},
                                    {"BAD", dir.File("bad.gif")},
                                    {"OUT", dir.Path() + "out"}}) {
            for (size_t at; (at = arguments.find(token)) != std::string::npos;)
                arguments.replace(at, token.size(), value);
        }
        const auto run = Loopconv(dir, arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Name << ": " << run.Stderr;
        // Only the last line of standard error is searched, so the reason must be the final
        // message the program prints.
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
        // The file counts as replaced exactly when its first line is no longer the marker text.
        EXPECT_EQ(first != "precious", c.Replaced) << c.Flag;
    }
}
