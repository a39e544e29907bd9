/*
 * Tests the temporary-file helpers, duration parsing and input-file checks. A temporary name is
 * ".loopcast-", the process id, a dash, eight characters and a kept short extension, created in
 * the destination's folder. CommitFile moves a temporary onto its destination, DeleteAllTempFiles
 * removes those not yet committed, and RemoveStaleTempFiles removes those whose process has ended.
 * ParseDuration yields microseconds or nothing, while InputFileProblem, OpenInputFile,
 * CheckInputFile and SameFile judge input paths.
 */
#include "TestGif.h"
#include "loopconv/Duration.h"
#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"
#include "loopconv/InputFile.h"
#include "loopconv/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace loopconv;
using testing_support::TTempDir;
namespace fs = std::filesystem;

namespace {

std::string Text(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(TempFiles, NamesAreShortHiddenAndBesideTheirDestination) {
    const std::string own = ".loopcast-" + std::to_string(getpid()) + "-";
    const struct {
        std::string Destination;
        std::string Extension;
    } cases[] = {
        {"/x/" + std::string(251, 'n') + ".mp4", ".mp4"},
        {"/x/a.png", ".png"},
        {"/x/a.longextension", ""}, // only short extensions are kept
        {"plain", ""},
    };
    for (const auto& c : cases) {
        const std::string temp = NewTempFileBeside(c.Destination);
        EXPECT_EQ(ExtractFilePath(temp), ExtractFilePath(c.Destination));
        const std::string name = ExtractFileName(temp);
        EXPECT_TRUE(name.starts_with(own)) << name;
        EXPECT_TRUE(name.ends_with(c.Extension)) << name;
        // For process 4242, the 15 prefix characters, 8 more and .mp4 make 27, even for the
        // 255-character destination name.
        EXPECT_EQ(name.size(), own.size() + 8 + c.Extension.size()) << name;
        // Every call yields a new name.
        EXPECT_NE(NewTempFileBeside(c.Destination), temp);
        DeleteTempFile(temp);
    }
}

TEST(TempFiles, CommittingWithoutReplacingKeepsAFileThatAppeared) {
    TTempDir dir;
    const std::string dest = dir.File("out.mp4");
    const std::string temp = NewTempFileBeside(dest);
    std::ofstream(temp) << "new";
    std::ofstream(dest) << "theirs";
    // Without replacing, an existing destination makes the commit return false and leaves both
    // files. With replacing, it overwrites the destination and the temporary is gone.
    EXPECT_FALSE(CommitFile(temp, dest, false));
    EXPECT_EQ(Text(dest), "theirs");
    EXPECT_EQ(Text(temp), "new") << "ours stays for the caller to decide";
    EXPECT_TRUE(CommitFile(temp, dest, true));
    EXPECT_EQ(Text(dest), "new");
    EXPECT_FALSE(fs::exists(temp));
    const std::string second = NewTempFileBeside(dir.File("fresh.mp4"));
    std::ofstream(second) << "fresh";
    EXPECT_TRUE(CommitFile(second, dir.File("fresh.mp4"), false));
    EXPECT_EQ(Text(dir.File("fresh.mp4")), "fresh");
    fs::create_directory(dir.File("folder"));
    const std::string third = NewTempFileBeside(dir.File("folder"));
    std::ofstream(third) << "x";
    try {
        // A folder destination throws an EConvertError that names the destination and not the
        // temporary's name.
        CommitFile(third, dir.File("folder"), true);
        FAIL() << "a folder cannot be replaced by a file";
    } catch (const EConvertError& error) {
        EXPECT_NE(std::string(error.what()).find(dir.File("folder")), std::string::npos);
        EXPECT_EQ(std::string(error.what()).find(".loopcast-"), std::string::npos);
    }
    DeleteTempFile(third);
}

TEST(TempFiles, DeleteAllRemovesEveryTemporaryFileStillRegistered) {
    TTempDir dir;
    const std::string open = NewTempFileBeside(dir.File("a.mp4"));
    const std::string committed = NewTempFileBeside(dir.File("b.mp4"));
    std::ofstream(open) << "partial";
    std::ofstream(committed) << "done";
    // Once committed, a temporary is no longer one that DeleteAllTempFiles removes; the
    // uncommitted one is removed.
    ASSERT_TRUE(CommitFile(committed, dir.File("b.mp4"), false));
    DeleteAllTempFiles();
    EXPECT_FALSE(fs::exists(open));
    EXPECT_TRUE(fs::exists(dir.File("b.mp4")));
}

TEST(TempFiles, StaleFilesOfDeadProcessesGoOthersStay) {
    TTempDir dir;
    // A child that exits at once and is reaped gives the id of an ended process.
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const std::string stale = dir.File(".loopcast-" + std::to_string(dead) + "-12345678.mp4");
    const std::string live = dir.File(".loopcast-1-12345678.mp4"); // init never ends
    const std::string mine = NewTempFileBeside(dir.File("x.mp4"));
    // This name lacks the id-and-eight-characters pattern, so it is not treated as a temporary.
    const std::string other = dir.File(".loopcast-notes.txt");
    for (const std::string& file : {stale, live, mine, other})
        std::ofstream(file) << "x";
    RemoveStaleTempFiles(dir.Path());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    // The current process's own file stays, since its process is alive.
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(other));
    DeleteTempFile(mine);
}

TEST(Duration, ParsedFieldByFieldAndBounded) {
    // Values are microseconds: 1:02:03.5 is 3723.5 s, so 3723500000. Up to 24 hours is accepted,
    // and with several fields, minutes and seconds stay below 60. Zero, more than three fields,
    // more than three decimals, signs, exponents and a trailing colon are refused, while a
    // trailing dot is accepted.
    const std::pair<const char*, int64_t> cases[] = {
        {"00:00:10.000", 10000000},
        {"1:02:03.5", 3723500000},
        {"59.25", 59250000},
        {"90", 90000000}, // a lone field may exceed 59
        {"02:30", 150000000},
        {"24:00:00.000", 86400000000},
        {"24:00:00.001", -1},
        {"99:99:99.999", -1},
        {"99999999:00:00.000", -1},
        {"00:60:00", -1},
        {"00:00:60", -1},
        {"0", -1},
        {"00:00:00.000", -1},
        {"1.2345", -1},
        {"1:2:3:4", -1},
        {"", -1},
        {"-5", -1},
        {"1e3", -1},
        {"10:", -1},
        {"1.", 1000000},
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<int64_t> duration = ParseDuration(text);
        // A refused text becomes -1 for the comparison.
        EXPECT_EQ(duration.value_or(-1), expected) << text;
    }
}

TEST(InputFile, OnlyReadableRegularFilesAreInputs) {
    TTempDir dir;
    std::ofstream(dir.File("plain.gif")) << "GIF89a";
    // A FIFO with a .gif name sits next to a folder with one, so the check cannot go by extension.
    ASSERT_EQ(::mkfifo(dir.File("pipe.gif").c_str(), 0600), 0);
    fs::create_directory(dir.File("folder.gif"));
    const std::pair<const char*, const char*> cases[] = {
        {"plain.gif", ""},
        {"pipe.gif", "not a regular file (a FIFO)"},
        {"folder.gif", "not a regular file (a folder)"},
        {"missing.gif", "No such file or directory"},
    };
    for (const auto& [name, problem] : cases) {
        EXPECT_EQ(InputFileProblem(dir.File(name)), problem) << name;
        // Without a writer this open would block if it were an ordinary one.
        EXPECT_EQ(OpenInputFile(dir.File(name)) != nullptr, *problem == '\0') << name;
    }
    // A device is refused too.
    EXPECT_EQ(InputFileProblem("/dev/null"), "not a regular file (a device)");
    // CheckInputFile turns a problem into an EConvertError.
    EXPECT_THROW(CheckInputFile(dir.File("pipe.gif")), EConvertError);
}

TEST(InputFile, SameFileSeesThroughLinksNotNames) {
    TTempDir dir;
    std::ofstream(dir.File("a.gif")) << "a";
    std::ofstream(dir.File("b.gif")) << "a";
    fs::create_hard_link(dir.File("a.gif"), dir.File("hard.mp4"));
    fs::create_symlink(dir.File("a.gif"), dir.File("soft.mp4"));
    // SameFile follows hard links, symbolic links and path spelling; equal content or a missing
    // file gives false.
    EXPECT_TRUE(SameFile(dir.File("a.gif"), dir.File("a.gif")));
    EXPECT_TRUE(SameFile(dir.File("hard.mp4"), dir.File("a.gif")));
    EXPECT_TRUE(SameFile(dir.File("soft.mp4"), dir.File("a.gif")));
    EXPECT_TRUE(SameFile(dir.Path() + "./a.gif", dir.File("a.gif")));
    EXPECT_FALSE(SameFile(dir.File("b.gif"), dir.File("a.gif"))) << "equal content, two files";
    EXPECT_FALSE(SameFile(dir.File("missing.mp4"), dir.File("a.gif")));
}
