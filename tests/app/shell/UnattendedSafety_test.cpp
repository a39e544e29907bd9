// The unattended run never loses a file: inputs it cannot read, an output that is its input,
// signals, damaged GIFs and the extensions every format table must agree on.
#include "Probe.h"
#include "ProgramRun.h"
#include "TestGif.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <tuple>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Start of every temporary file name the tests look for. Any such file left in a folder is a
// leftover of an unfinished write.
constexpr const char* kTempPrefix = ".loopcast-";

class UnattendedSafety : public ::testing::Test {
protected:
    // An empty platform leaves the child with no display at all.
    UnattendedSafety() : Run{Home.Path(), ""} { fs::create_directories(OutDir); }

    // Two differing frames, each with the given delay, so the output is a real animation.
    std::string MakeGif(const std::string& name, int width, int height, int delayCs) {
        TTestGif gif{width, height, {0x000000, 0xFF0000}, 0, {}};
        gif.Frames = {SolidFrame(0, 0, width, height, 1, delayCs),
                      SolidFrame(0, 0, width, height / 2, 0, delayCs)};
        WriteTestGif(Home.File(name), gif);
        return Home.File(name);
    }

    // Looks only at the top level of the folder.
    std::vector<std::string> TempFilesIn(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(kTempPrefix))
                names.push_back(entry.path().filename().string());
        return names;
    }

    TTempDir Home;
    TProgramRun Run;
    // Built from Home, which is declared before it and so constructed first.
    std::string OutDir = Home.Path() + "out/";
};

} // namespace

// A FIFO passes the command-line check and fails in the conversion with exit code 4. A missing
// file turns the start interactive, which fails with 2 for lack of a display. No case may write
// into the output folder.
TEST_F(UnattendedSafety, AnInputThatIsNoRegularFileSaysWhatItIs) {
    ASSERT_EQ(::mkfifo(Home.File("pipe.gif").c_str(), 0600), 0);
    fs::create_directory(Home.File("folder.gif"));
    const struct {
        const char* Name;
        int ExitCode;
        const char* Reason;
    } cases[] = {
        {"pipe.gif", 4, "not a regular file (a FIFO)"},
        // A folder is no file, so the program would open its window: there is no display.
        {"folder.gif", 2, "not a regular file (a folder)"},
        {"missing.gif", 2, "No such file or directory"},
    };
    for (const auto& c : cases) {
        TRunningProgram program(Run, {Home.File(c.Name), OutDir + "clip.mp4"});
        const TProgramResult result = program.Wait();
        EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Name << ": " << result.Stderr;
        EXPECT_NE(result.Stderr.find(c.Reason), std::string::npos) << result.Stderr;
        EXPECT_TRUE(fs::is_empty(OutDir)) << c.Name;
    }
}

TEST_F(UnattendedSafety, AnEmptyOrNonImageGifSaysSo) {
    WriteBytes(Home.File("empty.gif"), {});
    WriteBytes(Home.File("text.gif"), {'h', 'e', 'l', 'l', 'o'});
    for (const auto& [name, reason] :
         {std::pair{"empty.gif", "the file is empty"}, std::pair{"text.gif", "not a GIF file"}}) {
        // Both are regular files that cannot be decoded, which ends with exit code 4.
        const TProgramResult result = RunLoopcast(Run, {Home.File(name), OutDir + "clip.mp4"});
        EXPECT_EQ(result.ExitCode, 4) << name << ": " << result.Stderr;
        EXPECT_NE(result.Stderr.find(reason), std::string::npos) << result.Stderr;
    }
}

TEST_F(UnattendedSafety, AnOutputThatIsTheInputIsRefusedAndTheInputKept) {
    const std::string gif = MakeGif("in.gif", 16, 16, 10);
    // A copy named as a video serves as input and output at once, and a hard link gives the input
    // a second name.
    fs::copy_file(gif, OutDir + "clip.mp4");
    fs::create_hard_link(gif, OutDir + "hard.mp4");
    const std::vector<uint8_t> before = ReadBytes(gif);
    for (const auto& [input, output] : {std::pair{OutDir + "clip.mp4", OutDir + "clip.mp4"},
                                        std::pair{gif, OutDir + "hard.mp4"}}) {
        const TProgramResult result = RunLoopcast(Run, {input, output});
        EXPECT_EQ(result.ExitCode, 1) << result.Stderr;
        EXPECT_NE(result.Stderr.find("is the input file"), std::string::npos) << result.Stderr;
        EXPECT_EQ(ReadBytes(input), before);
    }
    // No temporary file may be left behind after the refusals.
    EXPECT_TRUE(TempFilesIn(OutDir).empty());
}

// Cancelled as Stop would: the old file stays, no temporary file is left anywhere.
TEST_F(UnattendedSafety, ASignalCancelsTheRunAndLeavesNothingBehind) {
    // 65535 centiseconds per frame over two frames is about 1311 s, long enough for the program to
    // still be running when the signal comes.
    const std::string gif = MakeGif("long.gif", 640, 480, 65535); // 22 min of video
    for (const int signal : {SIGINT, SIGTERM}) {
        const std::string out = OutDir + "old.mp4";
        std::ofstream(out) << "the old video";
        TRunningProgram program(Run, {gif, out});
        bool started = false;
        // Waits up to 1500 × 20 ms = 30 s for a temporary file, the sign that the conversion is
        // writing.
        for (int i = 0; i < 1500 && program.Running() && !started; ++i) {
            started = !TempFilesIn(OutDir).empty();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(started) << ReadText(program.StderrFile());
        program.Signal(signal);
        const TProgramResult result = program.Wait();
        // 128 plus the signal number: 130 for SIGINT and 143 for SIGTERM.
        EXPECT_EQ(result.ExitCode, 128 + signal) << result.Stderr;
        EXPECT_NE(result.Stderr.find(signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM"),
                  std::string::npos)
            << result.Stderr;
        EXPECT_EQ(ReadText(out), "the old video");
        EXPECT_TRUE(TempFilesIn(OutDir).empty()) << signal;
        EXPECT_TRUE(TempFilesIn(UserDataFolder(Run) + "Temp/").empty()) << signal;
    }
}

TEST_F(UnattendedSafety, ATruncatedGifConvertsWithOneWarningLine) {
    TTestGif gif{40, 30, {0x000000, 0xFF0000}, 0, {}};
    for (int i = 0; i < 6; ++i)
        gif.Frames.push_back(SolidFrame(0, 0, 40, 30, static_cast<uint8_t>(i % 2), 10));
    std::vector<uint8_t> bytes = EncodeTestGif(gif);
    // Keeps two thirds of the encoded bytes, so the stream breaks off partway through the frames.
    bytes.resize(bytes.size() * 2 / 3);
    WriteBytes(Home.File("cut.gif"), bytes);
    const TProgramResult result = RunLoopcast(Run, {Home.File("cut.gif"), OutDir + "cut.mp4"});
    ASSERT_EQ(result.ExitCode, 0) << result.Stderr;
    const std::string line = "loopcast: warning: ";
    const auto first = result.Stderr.find(line);
    ASSERT_NE(first, std::string::npos) << result.Stderr;
    // Exactly one warning: no further "warning" may follow the first line's prefix.
    EXPECT_EQ(result.Stderr.find("warning", first + line.size()), std::string::npos)
        << result.Stderr;
    EXPECT_NE(result.Stderr.find("frames before the damage", first), std::string::npos);
    EXPECT_TRUE(fs::exists(OutDir + "cut.mp4"));
}

// The program takes the same table as loopconv: ".m4v" and ".mpeg" are formats it offers. The
// file takes the format's own extension, as every task's output does ("clip.mpeg" is written
// as "clip.mpg", and the program says so).
TEST_F(UnattendedSafety, M4vAndMpegNameTheirFormats) {
    const std::string gif = MakeGif("in.gif", 16, 16, 10);
    for (const auto& [ext, written, container] :
         {std::tuple{".m4v", ".m4v", "mp4"}, std::tuple{".mpeg", ".mpg", "mpeg"}}) {
        const std::string out = OutDir + "clip" + written;
        const TProgramResult result = RunLoopcast(Run, {gif, OutDir + "clip" + ext});
        ASSERT_EQ(result.ExitCode, 0) << ext << ": " << result.Stderr;
        EXPECT_NE(result.Stderr.find("wrote " + out), std::string::npos) << result.Stderr;
        EXPECT_NE(ProbeFormat(out)["format_name"].find(container), std::string::npos) << ext;
    }
}

// The window ends on a signal too, saying so, after its normal shut-down (the log's "over").
TEST(SignalledWindow, TheProgramEndsWithTheSignalsStatus) {
    TTempDir home;
    const TProgramRun run{home.Path(), "offscreen"};
    const std::string log = UserDataFolder(run) + "Log.txt";
    TRunningProgram program(run, {});
    ASSERT_TRUE(WaitForFileText(log, "Start program", &program)) << ReadText(log);
    program.Signal(SIGTERM);
    const TProgramResult result = program.Wait();
    // 143 is 128 plus SIGTERM.
    EXPECT_EQ(result.ExitCode, 143) << result.Stderr;
    EXPECT_NE(result.Stderr.find("stopped by SIGTERM"), std::string::npos) << result.Stderr;
    EXPECT_NE(ReadText(log).find("Stopped by SIGTERM"), std::string::npos);
    // The log ends with "over", so the normal shut-down ran before the exit.
    EXPECT_TRUE(ReadText(log).ends_with("over\n")) << ReadText(log);
}
