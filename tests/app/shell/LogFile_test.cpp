/*
 * Tests which log file a run appends to and what a TApp run writes there. ChooseLogFileName looks
 * only at names of the form Log<suffix>.txt and takes the one with the largest number in the
 * suffix, where a non-number counts 0. Once that file is over 10 MiB, it moves on to the next
 * number. The AppStartup fixture points the data and runtime folders at a temporary directory. A
 * TApp started there creates its Temp folder, loads the language and writes the log. The header
 * goes only into a new log.
 */
#include "TestGif.h"
#include "project/AxConfig.h"
#include "project/GenLanguage.h"
#include "project/LogObj.h"
#include "shell/AxApp.h"
#include "shell/LogFileChoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace loopconv;

namespace {

// Writes one byte and then sets the size, so a large log is made without writing its contents.
void MakeFile(const std::string& path, uintmax_t size) {
    std::ofstream(path) << "x";
    std::filesystem::resize_file(path, size);
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(LogFileChoice, WhichFileARunAppendsTo) {
    struct TCase {
        const char* Name;
        std::vector<std::pair<const char*, uintmax_t>> Files;
        const char* Expected;
    };
    // The limit is 10485760 bytes, so a Log7.txt of 10485761 bytes is full and the run writes
    // Log8.txt. "Log3.log", "log5.txt" and "MyLog9.txt" miss the exact prefix or extension, letter
    // case included.
    const TCase cases[] = {
        {"no log yet", {}, "Log.txt"},
        {"exactly 10 MiB is reused", {{"Log.txt", 10485760}}, "Log.txt"},
        {"one byte more starts Log1", {{"Log.txt", 10485761}}, "Log1.txt"},
        {"the largest number wins", {{"Log.txt", 10}, {"Log3.txt", 10}}, "Log3.txt"},
        {"a full Log7 is followed by Log8", {{"Log.txt", 10}, {"Log7.txt", 10485761}}, "Log8.txt"},
        {"names that are no number count 0", {{"LogX.txt", 10}}, "LogX.txt"},
        {"on a tie the first listed wins", {{"Log.txt", 10}, {"LogX.txt", 10}}, "Log.txt"},
        {"other files are no logs",
         {{"Log3.log", 10}, {"log5.txt", 10}, {"MyLog9.txt", 10}},
         "Log.txt"},
    };
    for (const TCase& c : cases) {
        testing_support::TTempDir dir;
        for (const auto& [name, size] : c.Files)
            MakeFile(dir.File(name), size);
        EXPECT_EQ(ChooseLogFileName(dir.Path()), dir.File(c.Expected)) << c.Name;
    }
}

class AppStartup : public ::testing::Test {
protected:
    AppStartup() {
        setenv("XDG_DATA_HOME", Dir.Path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", Dir.Path().c_str(), 1);
        // Reset so each test starts from a fresh global configuration.
        ResetConfig(nullptr);
    }
    ~AppStartup() override { ResetConfig(nullptr); }

    std::string DataFolder() const { return Dir.Path() + "Veyra/Loopcast/"; }

    testing_support::TTempDir Dir;
};

TEST_F(AppStartup, ANewLogStartsWithTheHeaderAndEndsWithOver) {
    {
        // Scoped so the destructor runs before the log is read; it closes the log and releases the
        // language.
        TApp app({});
        app.Startup();
        EXPECT_TRUE(app.Initialized);
        EXPECT_NE(GetLanguage(), nullptr);
        EXPECT_TRUE(std::filesystem::is_directory(DataFolder() + "Temp"));
        EXPECT_EQ(app.TempFolder, DataFolder() + "Temp/");
    }
    EXPECT_EQ(LogObj(), nullptr) << "the log closes with the application object";
    EXPECT_EQ(GetLanguage(), nullptr);

    const std::vector<std::string> lines = Lines(DataFolder() + "Log.txt");
    // Six header lines, then the program title, "Start program", the build kind and the closing
    // "over".
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_TRUE(lines[0].starts_with("OS: ")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("Language: $")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("Screen size: ")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("Screen DPI: ")) << lines[3];
    EXPECT_EQ(lines[4], "Veyra Loopcast " LOOPCAST_VERSION);
    EXPECT_EQ(lines[5], "===============");
    EXPECT_TRUE(lines[6].ends_with(" Veyra Loopcast")) << lines[6];
    EXPECT_TRUE(lines[7].ends_with(" Start program")) << lines[7];
    EXPECT_TRUE(lines[8].ends_with(" not Debug Version")) << lines[8];
    EXPECT_TRUE(lines[9].ends_with(" over")) << lines[9];
}

TEST_F(AppStartup, AnExistingLogGetsNoSecondHeader) {
    std::filesystem::create_directories(DataFolder());
    // Log.txt counts 0 and Log3.txt counts 3, so the run appends to Log3.txt.
    MakeFile(DataFolder() + "Log.txt", 100);
    std::ofstream(DataFolder() + "Log3.txt") << "earlier run\n";
    {
        TApp app({});
        app.Startup();
    }
    const std::vector<std::string> lines = Lines(DataFolder() + "Log3.txt");
    // The earlier line plus the same four entries, with no header because the file already
    // existed.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "earlier run");
    EXPECT_TRUE(lines[1].ends_with(" Veyra Loopcast")) << lines[1];
    EXPECT_TRUE(lines[4].ends_with(" over")) << lines[4];
}

TEST_F(AppStartup, AFullLogIsFollowedByANewOneWithItsOwnHeader) {
    std::filesystem::create_directories(DataFolder());
    MakeFile(DataFolder() + "Log.txt", 10485761);
    {
        TApp app({});
        app.Startup();
    }
    // The full log stays untouched, and the new Log1.txt starts with its own header.
    EXPECT_EQ(std::filesystem::file_size(DataFolder() + "Log.txt"), 10485761u);
    const std::vector<std::string> lines = Lines(DataFolder() + "Log1.txt");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_TRUE(lines[0].starts_with("OS: "));
}
