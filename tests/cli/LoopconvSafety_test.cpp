// Nothing of the user's is lost: inputs, outputs, signals and limits of loopconv, each run as
// a real process.
#include "ChildProcess.h"
#include "JobFixtures.h"
#include "LoopconvRun.h"
#include "Probe.h"
#include "loopconv/FileUtils.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Prefix of the temporary files a run writes while encoding; the tests require none to remain
// afterwards.
constexpr const char* kTempPrefix = ".loopcast-";

// One frame shown for the longest delay a GIF has: 655.35 s of video to encode.
std::string MakeLongGif(const TTempDir& dir, const std::string& name) {
    // The delay is counted in centiseconds, so 65535 gives 655.35 s. That is long enough for
    // signals to land while encoding is still under way.
    TTestGif gif;
    gif.Width = 64;
    gif.Height = 48;
    gif.GlobalPalette = {0xFF0000, 0x00FF00};
    gif.Frames = {SolidFrame(0, 0, 64, 48, 0, 65535)};
    WriteTestGif(dir.File(name), gif);
    return dir.File(name);
}

// Polls until a temporary file of a run shows up in folder: the encoder has started.
bool WaitForTempFile(const std::string& folder, TChildProcess& child) {
    // There are at most 1500 polls of 20 ms each, about 30 s. The loop returns false early if the
    // child exits before any temporary file appears.
    for (int i = 0; i < 1500 && child.Running(); ++i) {
        if (!FilesStartingWith(folder, kTempPrefix).empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The current environment is copied with any TMPDIR dropped and replaced, so the child's scratch
// files land in a folder the test can check for emptiness.
std::vector<std::string> ChildEnvWithTmp(const std::string& tmp) {
    std::vector<std::string> env;
    for (const std::string& entry : CurrentEnvironment())
        if (!entry.starts_with("TMPDIR="))
            env.push_back(entry);
    env.push_back("TMPDIR=" + tmp);
    return env;
}

std::string Replace(std::string text, const std::string& token, const std::string& value) {
    // Every occurrence is replaced, with each search starting again from the beginning of the
    // text.
    for (size_t at; (at = text.find(token)) != std::string::npos;)
        text.replace(at, token.size(), value);
    return text;
}

} // namespace

TEST(LoopconvSafety, AnOutputThatIsTheInputIsRefusedAndTheInputKept) {
    struct {
        const char* Name;
        const char* Arguments; // IN is a GIF named in.gif; VID a copy of it named clip.mp4
        const char* Input;     // the file that must stay as it was
    } cases[] = {
        {"same name", "-y VID VID", "clip.mp4"},
        {"a GIF into itself", "-y --format 9 IN IN", "in.gif"},
        {"a hard link to the input", "-y IN DIR/hard.mp4", "in.gif"},
        {"a symbolic link to the input", "-y IN DIR/soft.mp4", "in.gif"},
        {"the music file", "-y --music DIR/tone.mp4 IN DIR/tone.mp4", "tone.mp4"},
    };
    // Each case gets a fresh folder holding the copy, both links and the tone file, so every DIR
    // path in the arguments exists.
    for (const auto& c : cases) {
        TTempDir dir;
        const std::string gif = MakeGif(dir, "in.gif");
        fs::copy_file(gif, dir.File("clip.mp4"));
        fs::create_hard_link(gif, dir.File("hard.mp4"));
        fs::create_symlink(gif, dir.File("soft.mp4"));
        // tone.mp4 holds WAV data despite its name, so it can serve both as the music input and as
        // an output name.
        WriteSineWav(dir.File("tone.mp4"), 0.5, 44100, 1);
        const std::vector<uint8_t> before = ReadBytes(dir.File(c.Input));
        std::string arguments = Replace(c.Arguments, "VID", Quote(dir.File("clip.mp4")));
        // DIR is replaced by the bare folder path, so the paths built from it stay unquoted.
        arguments = Replace(Replace(arguments, "IN", Quote(gif)), "DIR", dir.Path());
        const auto run = Loopconv(dir, arguments);
        EXPECT_EQ(run.ExitCode, 1) << c.Name << ": " << run.Stderr;
        EXPECT_NE(LastLine(run.Stderr).find("is the input file"), std::string::npos)
            << c.Name << ": " << run.Stderr;
        EXPECT_EQ(ReadBytes(dir.File(c.Input)), before) << c.Name;
        // A refusal must leave no temporary file behind.
        EXPECT_TRUE(FilesStartingWith(dir.Path(), kTempPrefix).empty()) << c.Name;
    }
}

TEST(LoopconvSafety, AnInputThatIsNoRegularFileIsRefusedAtOnce) {
    TTempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("pipe.gif").c_str(), 0600), 0);
    fs::create_directory(dir.File("folder.gif"));
    for (const char* name : {"pipe.gif", "folder.gif"}) {
        // Opening a FIFO without a writer blocks: Loopconv's timeout turns a hang into 124.
        const auto run =
            Loopconv(dir, "-y " + Quote(dir.File(name)) + " " + Quote(dir.File("out.mp4")));
        EXPECT_EQ(run.ExitCode, 1) << name << ": " << run.Stderr;
        EXPECT_NE(LastLine(run.Stderr).find("not a regular file"), std::string::npos)
            << name << ": " << run.Stderr;
        // The refusal comes before any output file is created.
        EXPECT_FALSE(fs::exists(dir.File("out.mp4")));
    }
}

TEST(LoopconvSafety, ASignalCancelsTheRunAndLeavesNothingBehind) {
    // Two signals of one kind sent together arrive as one, so a second signal is another
    // kind; whichever of the two is taken second ends the process at once with its status.
    struct {
        int Signal;
        int Second; // 0: none
        bool Music;
    } cases[] = {
        {SIGINT, 0, false},       {SIGTERM, 0, true},      {SIGHUP, 0, false},
        {SIGINT, SIGTERM, false}, {SIGINT, SIGTERM, true},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        const std::string gif = MakeLongGif(dir, "long.gif");
        WriteSineWav(dir.File("tone.wav"), 1.0, 44100, 1);
        // This folder becomes the child's TMPDIR, and it must be empty after the run.
        fs::create_directory(dir.File("tmp"));
        fs::create_directory(dir.File("out"));
        // The final check requires old.mp4 to keep this text, so a cancelled run must leave the
        // destination untouched.
        std::ofstream(dir.File("out/old.mp4")) << "the old video";
        std::vector<std::string> argv{kLoopconv, "-y", "--size", "640x480"};
        if (c.Music)
            argv.insert(argv.end(), {"--music", dir.File("tone.wav")});
        argv.insert(argv.end(), {gif, dir.File("out/old.mp4")});
        TChildProcess child(argv, ChildEnvWithTmp(dir.File("tmp")), dir.File("stderr.txt"));
        // Signals are sent only once the run's temporary file has appeared. If it never appears,
        // the child's standard error is printed.
        ASSERT_TRUE(WaitForTempFile(dir.File("out"), child))
            << ReadFileText(dir.File("stderr.txt"));
        child.Signal(c.Signal);
        if (c.Second)
            child.Signal(c.Second);
        const int exitCode = child.Wait();
        const std::string stderrText = ReadFileText(dir.File("stderr.txt"));
        if (c.Second) {
            // The accepted status is either signal's number plus 128, depending on which signal
            // was taken second.
            EXPECT_TRUE(exitCode == 128 + c.Signal || exitCode == 128 + c.Second) << exitCode;
            EXPECT_NE(stderrText.find("stopped at once"), std::string::npos) << stderrText;
        } else {
            // A single signal is a cancellation with exit code 3, not death by signal.
            EXPECT_EQ(exitCode, 3) << c.Signal << ": " << stderrText;
            EXPECT_NE(stderrText.find("cancelled"), std::string::npos) << stderrText;
        }
        EXPECT_FALSE(child.TimedOut());
        EXPECT_EQ(ReadFileText(dir.File("out/old.mp4")), "the old video") << c.Signal;
        // An empty prefix matches every name, so old.mp4 must be the only entry left in out.
        EXPECT_EQ(FilesStartingWith(dir.File("out"), "").size(), 1u)
            << c.Signal << ": " << stderrText;
        EXPECT_TRUE(fs::is_empty(dir.File("tmp"))) << c.Signal;
    }
}

TEST(LoopconvSafety, AStaleTemporaryFileOfADeadProcessIsRemovedByTheNextRun) {
    TTempDir dir;
    const std::string gif = MakeGif(dir, "in.gif");
    // The forked child exits at once and is reaped, so its pid names no living process.
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    ::waitpid(dead, nullptr, 0);
    // The two names differ only in their pid. The run must remove the one with the dead pid and
    // keep the one carrying this test's own live pid.
    const std::string stale = dir.File(kTempPrefix + std::to_string(dead) + "-0BADF00D.mp4");
    const std::string alive = dir.File(kTempPrefix + std::to_string(getpid()) + "-0BADF00D.mp4");
    std::ofstream(stale) << "left by a killed run";
    std::ofstream(alive) << "a running program's";
    const auto run = Loopconv(dir, Quote(gif) + " " + Quote(dir.File("out.mp4")));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(alive));
}

TEST(LoopconvSafety, AnOutputNameOfTheFileSystemsLongestLengthWorks) {
    TTempDir dir;
    const std::string gif = MakeGif(dir, "in.gif");
    for (size_t length : {245u, 250u, 255u}) {
        // The name is length - 4 characters of 'n' plus ".mp4", for example 251 + 4 = 255.
        const std::string name = std::string(length - 4, 'n') + ".mp4";
        const auto run = Loopconv(dir, Quote(gif) + " " + Quote(dir.File(name)));
        EXPECT_EQ(run.ExitCode, 0) << length << ": " << run.Stderr;
        EXPECT_TRUE(loopconv::FileExists(dir.File(name))) << length;
    }
}

// Both start before either has written: the file appears under the second one's feet.
TEST(LoopconvSafety, TwoNoOverwriteRunsToOneNewFileWriteItOnce) {
    TTempDir dir;
    WriteTestGif(dir.File("wide.gif"), ColourCycleGif(64, 16, 8));
    WriteTestGif(dir.File("tall.gif"), ColourCycleGif(16, 64, 8));
    const std::string out = dir.File("same.mp4");
    const auto start = [&](const std::string& gif, const std::string& err) {
        // -n forbids overwriting. The 20-second duration keeps each encode running long enough for
        // both runs to start before either finishes.
        return std::make_unique<TChildProcess>(
            std::vector<std::string>{kLoopconv, "-n", "--duration", "00:00:20.000", gif, out},
            CurrentEnvironment(), err);
    };
    auto wide = start(dir.File("wide.gif"), dir.File("wide.txt"));
    auto tall = start(dir.File("tall.gif"), dir.File("tall.txt"));
    EXPECT_EQ(wide->Wait(), 0) << ReadFileText(dir.File("wide.txt"));
    EXPECT_EQ(tall->Wait(), 0) << ReadFileText(dir.File("tall.txt"));
    const bool wideKept = ReadFileText(dir.File("wide.txt")).find("kept") != std::string::npos;
    const bool tallKept = ReadFileText(dir.File("tall.txt")).find("kept") != std::string::npos;
    ASSERT_NE(wideKept, tallKept) << "exactly one keeps the other's file";
    // wide.gif is 64 wide and tall.gif is 16 wide. If the wide run kept the other's file, the
    // output is the tall one, 16 wide.
    EXPECT_EQ(ProbeStream(out, "v:0")["width"], wideKept ? "16" : "64");
    EXPECT_TRUE(FilesStartingWith(dir.Path(), kTempPrefix).empty());
}

TEST(LoopconvSafety, TwoInputsThatWouldWriteOneFileAreRefusedBeforeTheRun) {
    TTempDir dir;
    fs::create_directories(dir.File("x"));
    fs::create_directories(dir.File("y"));
    // Both inputs are named a.gif, so in one output folder they would map to the same name.
    const std::string a = MakeGif(dir, "x/a.gif"), b = MakeGif(dir, "y/a.gif");
    for (const char* mode : {"", "--images png"}) {
        const auto run = Loopconv(dir, std::string(mode) + " " + Quote(a) + " " + Quote(b) + " " +
                                           Quote(dir.File("out/")));
        EXPECT_EQ(run.ExitCode, 1) << mode << ": " << run.Stderr;
        EXPECT_NE(LastLine(run.Stderr).find("would both be written"), std::string::npos)
            << run.Stderr;
        // Not even the output folder is created.
        EXPECT_FALSE(fs::exists(dir.File("out"))) << mode;
    }
}

TEST(LoopconvSafety, TheOutputLengthIsBounded) {
    TTempDir dir;
    const std::string gif = MakeLongGif(dir, "long.gif");
    const std::string out = Quote(dir.File("out.mp4"));
    // Each duration is malformed or over a day, and each is rejected as a usage error with exit
    // code 2, unlike the run-time failures that give 1.
    for (const char* duration : {"99:99:99.999", "99999999:00:00.000", "24:00:00.001", "00:60:00",
                                 "1:2:3:4", "00:00:00.000", "00:00:01.0001"}) {
        const auto run =
            Loopconv(dir, std::string("--duration ") + duration + " " + Quote(gif) + " " + out);
        EXPECT_EQ(run.ExitCode, 2) << duration << ": " << run.Stderr;
        EXPECT_NE(run.Stderr.find("at most 24:00:00.000"), std::string::npos) << run.Stderr;
    }
    // 655.35 s x 201 plays: more than a day of video.
    const auto run = Loopconv(dir, "--replays 200 " + Quote(gif) + " " + out);
    EXPECT_EQ(run.ExitCode, 1) << run.Stderr;
    EXPECT_NE(LastLine(run.Stderr).find("longer than 24 hours"), std::string::npos) << run.Stderr;
    EXPECT_FALSE(fs::exists(dir.File("out.mp4")));
    EXPECT_TRUE(FilesStartingWith(dir.Path(), kTempPrefix).empty());
}

// Refused before the first frame is encoded: no progress line was ever printed.
TEST(LoopconvSafety, ABadMusicFileIsRefusedBeforeEncoding) {
    struct {
        const char* Name;
        const char* Content; // nullptr: the file is missing; "GIF": a copy of the picture
        const char* Reason;
    } cases[] = {
        {"missing.mp3", nullptr, "No such file"},
        {"empty.mp3", "", "is empty"},
        {"text.mp3", "not music\n", "music file"},
        {"picture.mp3", "GIF", "No audio stream"},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        const std::string gif = MakeLongGif(dir, "long.gif");
        const std::string music = dir.File(c.Name);
        if (c.Content && std::string(c.Content) == "GIF")
            fs::copy_file(gif, music);
        else if (c.Content)
            std::ofstream(music) << c.Content;
        const auto run = Loopconv(dir, "--music " + Quote(music) + " " + Quote(gif) + " " +
                                           Quote(dir.File("out.mp4")));
        EXPECT_EQ(run.ExitCode, 1) << c.Name << ": " << run.Stderr;
        EXPECT_NE(LastLine(run.Stderr).find(c.Reason), std::string::npos)
            << c.Name << ": " << run.Stderr;
        // No "converting" line means the run stopped before encoding began.
        EXPECT_EQ(run.Stderr.find("converting"), std::string::npos) << c.Name << ": " << run.Stderr;
        EXPECT_FALSE(fs::exists(dir.File("out.mp4"))) << c.Name;
        EXPECT_TRUE(FilesStartingWith(dir.Path(), kTempPrefix).empty()) << c.Name;
    }
}

TEST(LoopconvSafety, DoubleDashEndsTheOptions) {
    TTempDir dir;
    MakeGif(dir, "-dash.gif");
    // The run happens inside the folder with relative names, and 2>&1 folds standard error into
    // the captured output.
    const TCommandResult result = RunCommand("cd " + Quote(dir.Path()) + " && " + Quote(kLoopconv) +
                                             " -y -- -dash.gif -out.mp4 2>&1");
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(loopconv::FileExists(dir.File("-out.mp4")));
    const auto unknown = Loopconv(dir, "-dash.gif out.mp4");
    EXPECT_EQ(unknown.ExitCode, 2) << "without --, a dash starts an option";
}

TEST(LoopconvSafety, ATruncatedGifConvertsTheFramesItHasWithOneWarning) {
    TTempDir dir;
    std::vector<uint8_t> bytes = EncodeTestGif(ColourCycleGif(40, 30, 6));
    // Only the first two thirds of the encoded bytes are kept.
    bytes.resize(bytes.size() * 2 / 3);
    WriteBytes(dir.File("cut.gif"), bytes);
    for (const char* mode : {"", "--images png "}) {
        const auto run = Loopconv(dir, std::string(mode) + Quote(dir.File("cut.gif")) + " " +
                                           Quote(dir.File(*mode ? "frames" : "cut.mp4")));
        ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
        size_t warnings = 0;
        // Each occurrence of "warning:" is counted, and ++at moves the search past the match just
        // found.
        for (size_t at = 0; (at = run.Stderr.find("warning:", at)) != std::string::npos; ++at)
            ++warnings;
        EXPECT_EQ(warnings, 1u) << run.Stderr;
        const auto kept = run.Stderr.find("converting the ");
        ASSERT_NE(kept, std::string::npos) << run.Stderr;
        // 15 is the length of "converting the ", so atoi reads the number that follows it.
        const int frames = std::atoi(run.Stderr.c_str() + kept + 15);
        EXPECT_GT(frames, 0);
        // Between 1 and 5 of the 6 frames must survive the cut.
        EXPECT_LT(frames, 6);
        if (!*mode) {
            EXPECT_EQ(std::atoi(ProbeStream(dir.File("cut.mp4"), "v:0")["nb_read_frames"].c_str()),
                      frames)
                << "one 4 cs frame each at 25 fps";
        }
    }
}

// An earlier sequence is kept with -n, kept without a terminal to ask, replaced with -y.
TEST(LoopconvSafety, AnExistingImageSequenceFollowsTheOverwriteRule) {
    struct {
        const char* Flag;
        int ExitCode;
        bool Replaced;
    } cases[] = {{"-n", 0, false}, {"", 1, false}, {"-y", 0, true}};
    for (const auto& c : cases) {
        TTempDir dir;
        const std::string gif = MakeGif(dir, "anim.gif", 12);
        fs::create_directory(dir.File("frames"));
        // anim_07 stands in the way of a 12-frame sequence. anim_01 exists afterwards only if the
        // run wrote the sequence.
        std::ofstream(dir.File("frames/anim_07.png")) << "an earlier frame";
        const auto run = Loopconv(dir, std::string(c.Flag) + " --images png " + Quote(gif) + " " +
                                           Quote(dir.File("frames")));
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Flag << ": " << run.Stderr;
        EXPECT_EQ(ReadFileText(dir.File("frames/anim_07.png")) != "an earlier frame", c.Replaced)
            << c.Flag;
        EXPECT_EQ(loopconv::FileExists(dir.File("frames/anim_01.png")), c.Replaced) << c.Flag;
        if (!c.Replaced) {
            // When the earlier sequence is kept, standard error must name the conflicting file.
            EXPECT_NE(run.Stderr.find("anim_"), std::string::npos) << run.Stderr;
        }
    }
}

// The failure names what the user asked for, never the hidden file the encoder writes.
TEST(LoopconvSafety, AFailureNamesTheDestinationNotTheTemporaryFile) {
    TTempDir dir;
    const std::string gif = MakeGif(dir, "in.gif");
    // Writing under /proc fails. The error must not expose the temporary file's name.
    const auto run = Loopconv(dir, Quote(gif) + " /proc/loopcast-test.mp4");
    EXPECT_EQ(run.ExitCode, 1) << run.Stderr;
    EXPECT_EQ(run.Stderr.find(kTempPrefix), std::string::npos) << run.Stderr;
}

TEST(LoopconvSafety, M4vAndMpegNameTheirFormats) {
    TTempDir dir;
    const std::string gif = MakeGif(dir, "in.gif");
    // Each extension must produce a container whose format_name contains the expected name.
    for (const auto& [ext, container] : {std::pair{".m4v", "mp4"}, std::pair{".mpeg", "mpeg"}}) {
        const std::string out = dir.File(std::string("out") + ext);
        const auto run = Loopconv(dir, Quote(gif) + " " + Quote(out));
        ASSERT_EQ(run.ExitCode, 0) << ext << ": " << run.Stderr;
        EXPECT_NE(ProbeFormat(out)["format_name"].find(container), std::string::npos) << ext;
    }
}
