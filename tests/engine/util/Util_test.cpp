/*
 * Unit tests for the engine's helpers: splitting path strings, making folders and reporting the
 * failing one, the shape of GUIDs, detecting an image type from its bytes, spreading progress over
 * several passes, and a log file that many threads write at once. Tests that need files each make
 * their own TTempDir, so no test depends on another.
 */
#include "TestGif.h"
#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"
#include "loopconv/ImageType.h"
#include "loopconv/Log.h"
#include "util/Progress.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <unistd.h>

using namespace loopconv;
using testing_support::TTempDir;

// AddDirChar adds a slash only when one is missing. The extension comes from the file-name part
// alone, so the dot in the folder "/a.b" gives no extension. Only the last dot counts when an
// extension is stripped or replaced.
TEST(FileUtils, PathPieces) {
    EXPECT_EQ(AddDirChar("/a/b"), "/a/b/");
    EXPECT_EQ(AddDirChar("/a/b/"), "/a/b/");
    EXPECT_EQ(ExtractFilePath("/a/b/c.gif"), "/a/b/");
    EXPECT_EQ(ExtractFileName("/a/b/c.gif"), "c.gif");
    EXPECT_EQ(ExtractFileExt("/a.b/c"), "");
    EXPECT_EQ(FileNameWithoutExt("/x/hippopotamus.interlaced.gif"), "hippopotamus.interlaced");
    EXPECT_EQ(ChangeFileExt("/x/a.b.gif", ".mp4"), "/x/a.b.mp4");
}

TEST(FileUtils, ForceDirectoriesMakesParentsAndNamesTheFolderOnFailure) {
    TTempDir dir;
    // The trailing slash marks the last piece as a folder, so all three levels a, b and c must be
    // created.
    ForceDirectories(dir.File("a/b/c/"));
    EXPECT_TRUE(DirectoryExists(dir.File("a/b/c")));
    // A plain file named "plain" blocks "plain/sub". ForceDirectories must throw EConvertError,
    // and its message must name the folder it could not make.
    std::ofstream(dir.File("plain")) << "x";
    try {
        ForceDirectories(dir.File("plain/sub/"));
        FAIL() << "a file in the way must fail";
    } catch (const EConvertError& error) {
        EXPECT_NE(std::string(error.what()).find("plain/sub"), std::string::npos);
    }
}

TEST(FileUtils, GuidsAreWellFormedAndFresh) {
    const std::string a = CreateNewGUID(), b = CreateNewGUID();
    // 38 characters are the 36-character hyphenated form inside braces. Index 9 comes right after
    // '{' and 8 hex digits, so it must be the first hyphen.
    EXPECT_EQ(a.size(), 38u);
    EXPECT_EQ(a.front(), '{');
    EXPECT_EQ(a[9], '-');
    EXPECT_NE(a, b);
}

// Every case is written to a file named x.gif, so the kind must come from the leading bytes. A
// two-byte "BM", a cut-off "GIF8", an empty file and a missing file all give ikUnknown rather than
// an error.
TEST(ImageType, SniffsContentNotExtension) {
    struct {
        std::string Bytes;
        int Kind;
    } cases[] = {
        {"GIF89a....", ikGIF},
        {"GIF87a....", ikGIF},
        {"\x89PNG\r\n\x1a\n....", ikPNG},
        {"\xFF\xD8\xFF\xE0....", ikJPEG},
        {"BM" + std::string(20, '\0'), ikBMP},
        {"BM", ikUnknown},
        {"GIF8", ikUnknown},
        {"", ikUnknown},
        {"<html>", ikUnknown},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.File("x.gif");
        // The ofstream is a temporary, so it is flushed and closed at the end of this statement,
        // before ImageType reads the file.
        std::ofstream(path, std::ios::binary) << c.Bytes;
        EXPECT_EQ(ImageType(path), c.Kind) << c.Bytes;
    }
    EXPECT_EQ(ImageType(dir.File("missing.png")), ikUnknown);
}

// The cases follow (pass * 100 + percent) / passes clamped to 0..100. For example (50, 1, 2) gives
// 150 / 2 = 75, and (150, 1, 2) gives 125, which clamps to 100. Zero passes with a negative
// percent gives 0.
TEST(Progress, TotalProgressSpreadsPassesEvenly) {
    EXPECT_EQ(TotalProgress(50, 0, 1), 50);
    EXPECT_EQ(TotalProgress(100, 0, 2), 50);
    EXPECT_EQ(TotalProgress(50, 1, 2), 75);
    EXPECT_EQ(TotalProgress(150, 1, 2), 100);
    EXPECT_EQ(TotalProgress(-5, 0, 0), 0);
}

TEST(Log, FileAppearsWithTheFirstLineAndLinesStayWhole) {
    TTempDir dir;
    // The process id makes the second argument unique per test process.
    TLog log(dir.File("Log.txt"), "MX_Loopcast_Test_" + std::to_string(::getpid()));
    // Constructing the log must not create the file yet.
    EXPECT_FALSE(FileExists(log.FileName()));
    constexpr int kThreads = 4, kLines = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&log, t] {
            for (int i = 0; i < kLines; ++i)
                log.LogTimeMsg("Video : writer " + std::to_string(t) + " line " +
                               std::to_string(i));
        });
    for (auto& writer : writers)
        writer.join();
    std::ifstream in(log.FileName());
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        EXPECT_NE(line.find("Video : writer "), std::string::npos) << line;
        ++count;
    }
    // Exactly 4 × 200 = 800 lines, each holding the whole prefix: no line was lost, split or run
    // into another.
    EXPECT_EQ(count, kThreads * kLines);
}
