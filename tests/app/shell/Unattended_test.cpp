/*
 * Runs the program as a child process with no display and checks what it leaves behind: the exit
 * code, standard error and the files in one output folder. The fixture builds a fresh home folder
 * for each test, writes a small animated GIF into it and points every run at that home, so each
 * test starts with an empty output folder. Written() is the shared check that a run produced
 * exactly the expected files and nothing more.
 */
#include "Probe.h"
#include "ProgramRun.h"
#include "TestGif.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace testing_support;

namespace {

// An unattended run with no display: QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY unset.
class Unattended : public ::testing::Test {
protected:
    // Run is built from Home, which is declared before it, so the temporary folder exists when the
    // run is set up; Gif and OutDir are filled in before this body runs.
    Unattended() : Run{Home.Path(), ""} {
        std::filesystem::create_directories(OutDir);
        // A 24 by 16 image, the size the video test later reads back from the stream.
        TTestGif gif{24, 16, {0x000000, 0xFF0000, 0x00FF00}, 0, {}};
        // Four frames, one for each image the sequence test expects: each is 8 wide and full
        // height, placed at x 0, 4, 8 and 12 so they overlap, with palette index alternating 1, 2,
        // 1, 2.
        for (int i = 0; i < 4; ++i)
            gif.Frames.push_back(SolidFrame(i * 4, 0, 8, 16, static_cast<uint8_t>(1 + i % 2)));
        WriteTestGif(Gif, gif);
    }

    std::vector<std::string> Written() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(OutDir))
            names.push_back(entry.path().filename().string());
        // Sorted so tests can compare against a fixed list whatever order the directory yields.
        std::sort(names.begin(), names.end());
        return names;
    }

    TTempDir Home;
    TProgramRun Run;
    std::string Gif = Home.File("anim.gif");
    std::string OutDir = Home.Path() + "out/";
};

} // namespace

TEST_F(Unattended, AVideo) {
    const std::string out = OutDir + "clip.mp4";
    const TProgramResult result = RunLoopcast(Run, {Gif, out});
    ASSERT_EQ(result.ExitCode, 0) << result.Stderr;
    EXPECT_NE(result.Stderr.find("%"), std::string::npos) << "a progress line";
    EXPECT_NE(result.Stderr.find(out), std::string::npos) << result.Stderr;
    EXPECT_EQ(Written(), std::vector<std::string>{"clip.mp4"});
    const auto stream = ProbeStream(out, "v:0");
    EXPECT_EQ(stream.at("width"), "24");
    EXPECT_EQ(stream.at("height"), "16");
    EXPECT_EQ(ProbeFormat(out).at("format_name").find("mp4") != std::string::npos, true);
}

TEST_F(Unattended, AnImageSequence) {
    // A folder target with a format name writes one image per frame, so four frames give four
    // files named from the input's stem.
    const TProgramResult result = RunLoopcast(Run, {Gif, OutDir, "png", "90"});
    ASSERT_EQ(result.ExitCode, 0) << result.Stderr;
    const std::vector<std::string> names = Written();
    ASSERT_EQ(names.size(), 4u) << result.Stderr;
    for (const std::string& name : names) {
        EXPECT_TRUE(name.starts_with("anim_") && name.ends_with(".png")) << name;
        const std::vector<uint8_t> bytes = ReadBytes(OutDir + name);
        ASSERT_GE(bytes.size(), 8u);
        // Every PNG starts with an eight-byte signature whose second byte is 'P', so a shorter
        // file or another format fails here.
        EXPECT_EQ(bytes[1], 'P');
    }
}

TEST_F(Unattended, AnOutputExtensionThatNamesNoFormat) {
    const TProgramResult result = RunLoopcast(Run, {Gif, OutDir + "clip.xyz"});
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_NE(result.Stderr.find("clip.xyz"), std::string::npos) << result.Stderr;
    EXPECT_TRUE(Written().empty());
}

TEST_F(Unattended, AnInputThatCannotBeDecoded) {
    struct TCase {
        const char* Name;
        std::vector<uint8_t> Bytes;
        const char* Reason;
    };
    const TCase cases[] = {
        {"text.gif", {'n', 'o', 't', ' ', 'a', ' ', 'g', 'i', 'f'}, "Invalid file type: "},
        {"cut.gif", {'G', 'I', 'F', '8', '9', 'a', 24, 0, 16, 0, 0xF7, 0, 0}, "cut.gif"},
    };
    // All cases share one output folder, so the emptiness check also shows that no earlier case
    // left a file behind.
    for (const TCase& c : cases) {
        const std::string input = Home.File(c.Name);
        WriteBytes(input, c.Bytes);
        const TProgramResult result = RunLoopcast(Run, {input, OutDir + "clip.mp4"});
        EXPECT_EQ(result.ExitCode, 4) << c.Name << ": " << result.Stderr;
        EXPECT_NE(result.Stderr.find(c.Reason), std::string::npos) << result.Stderr;
        EXPECT_EQ(std::count(result.Stderr.begin(), result.Stderr.end(), '\n'), 1)
            << "one line: " << result.Stderr;
        EXPECT_TRUE(Written().empty()) << c.Name;
    }
}

TEST_F(Unattended, WithoutAnInputThereIsNoWindowToShow) {
    // Neither an empty argument list nor a path to a file that does not exist gives the program
    // anything to convert, and without a display it cannot fall back to a window.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{Home.File("missing.gif")}}) {
        const TProgramResult result = RunLoopcast(Run, args);
        EXPECT_EQ(result.ExitCode, 2) << result.Stderr;
        EXPECT_NE(result.Stderr.find("no display"), std::string::npos) << result.Stderr;
    }
}

TEST_F(Unattended, TheLogRecordsTheRun) {
    ASSERT_EQ(RunLoopcast(Run, {Gif, OutDir, "jpeg"}).ExitCode, 0);
    // The log and the saved configuration live in the run's user data folder, not in the output
    // folder.
    const std::string log = ReadText(UserDataFolder(Run) + "Log.txt");
    EXPECT_NE(log.find("Start program"), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("over\n")) << log;
    EXPECT_TRUE(std::filesystem::exists(UserDataFolder(Run) + "ConfigSet.axset"));
}
