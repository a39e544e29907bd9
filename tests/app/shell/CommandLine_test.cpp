/*
 * Tests how ParseCommandLine chooses between an interactive start and an unattended conversion,
 * and which keywords IsImageFormatKeyword accepts. An unattended run needs a first argument that
 * exists and is not a folder. After it, an image format keyword selects frame output. An argument
 * before the keyword is the output path, and a number after the keyword sets the quality.
 */
#include "TestGif.h"
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace loopconv;

TEST(CommandLine, TheAcceptedForms) {
    testing_support::TTempDir dir;
    const std::string gif = dir.File("in.gif");
    testing_support::WriteBytes(gif, {'G', 'I', 'F'});
    const std::string outDir = dir.Path() + "frames";

    struct TCase {
        std::vector<std::string> Args;
        bool Mode;
        const char* Output;
        const char* Format;
        int Quality;
    };
    // Quality stays 0 without a format keyword and defaults to 90 with one. Numbers such as 60, 75
    // and 55 replace it, and the last one counts ({"40", "55"} gives 55). "0", words and a second
    // keyword leave 90. "gif" is no keyword, so it becomes the output.
    const TCase cases[] = {
        {{}, false, "", "", 0},
        {{gif}, true, "", "", 0},
        {{gif, "out.mp4"}, true, "out.mp4", "", 0},
        {{gif, "png"}, true, "", "png", 90},
        {{gif, "out.mp4", "7"}, true, "out.mp4", "", 0},
        {{gif, "jpeg", "0"}, true, "", "jpeg", 90},
        {{gif, "JPEG", "75"}, true, "", "JPEG", 75},
        {{gif, "Bitmap", "many"}, true, "", "Bitmap", 90},
        {{gif, outDir, "PNG"}, true, outDir.c_str(), "PNG", 90},
        {{gif, outDir, "jpeg", "60"}, true, outDir.c_str(), "jpeg", 60},
        {{gif, outDir, "jpeg", "sixty"}, true, outDir.c_str(), "jpeg", 90},
        {{gif, "png", "png"}, true, "", "png", 90},
        {{gif, "png", "40", "55"}, true, "", "png", 55},
        {{gif, "gif", "png"}, true, "gif", "png", 90},
    };
    for (const TCase& c : cases) {
        const TCmdLine line = ParseCommandLine(c.Args);
        const std::string label = testing::PrintToString(c.Args);
        EXPECT_EQ(line.CmdLineMode, c.Mode) << label;
        // The input path is filled only in command-line mode.
        EXPECT_EQ(line.CmdInputFile, c.Mode ? gif : "") << label;
        EXPECT_EQ(line.CmdOutput, c.Output) << label;
        EXPECT_EQ(line.CmdImageFormat, c.Format) << label;
        EXPECT_EQ(line.CmdImageQuality, c.Quality) << label;
    }
}

TEST(CommandLine, AFirstArgumentThatIsNoFileMeansAnInteractiveStart) {
    testing_support::TTempDir dir;
    // A missing file, a folder and an empty string each fall back to the window, and none of the
    // later arguments is then kept.
    for (const std::string& first : {dir.File("missing.gif"), dir.Path(), std::string()}) {
        const TCmdLine line = ParseCommandLine({first, "out.mp4", "png", "80"});
        EXPECT_FALSE(line.CmdLineMode) << first;
        EXPECT_EQ(line.CmdInputFile, "");
        EXPECT_EQ(line.CmdOutput, "");
        EXPECT_EQ(line.CmdImageFormat, "");
        EXPECT_EQ(line.CmdImageQuality, 0);
    }
}

// A FIFO is a file, though not one that can be converted: the unattended run then says so
// instead of opening the window.
TEST(CommandLine, AFifoStillMeansAnUnattendedRun) {
    testing_support::TTempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("pipe.gif").c_str(), 0600), 0);
    const TCmdLine line = ParseCommandLine({dir.File("pipe.gif"), "out.mp4"});
    EXPECT_TRUE(line.CmdLineMode);
    EXPECT_EQ(line.CmdInputFile, dir.File("pipe.gif"));
}

TEST(CommandLine, ImageFormatKeywords) {
    // Only PNG, JPEG or Bitmap match, in any letter case. Short forms, other image names, a
    // trailing space and file names are refused.
    for (const char* keyword : {"PNG", "png", "JPEG", "jpeg", "Bitmap", "BITMAP"})
        EXPECT_TRUE(IsImageFormatKeyword(keyword)) << keyword;
    for (const char* other : {"JPG", "BMP", "GIF", "PNG ", "", "out.png"})
        EXPECT_FALSE(IsImageFormatKeyword(other)) << other;
}
