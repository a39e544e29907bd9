/*
 * Drives the background writer through its whole life: files are queued with a function that
 * produces their bytes, Finish is called, and then the folder is checked. The tests treat Finish
 * as the point where queued files are on disk. A failure from a producer or from the file system
 * comes back from Finish as EConvertError naming the file, and after that any further Add throws.
 * Destroying the writer without Finish must still leave only whole files.
 */
#include "TestGif.h"

#include "imaging/BackgroundFileWriter.h"
#include "loopconv/EngineError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace loopconv;
using testing::AllOf;
using testing::HasSubstr;
using testing_support::ReadBytes;
using testing_support::TTempDir;

namespace {

// Each index gets its own length and fill byte, e.g. index 3 gives 103 bytes of value 3, so a file
// holding another index's bytes fails the comparison.
std::vector<uint8_t> BytesFor(int index) {
    return std::vector<uint8_t>(100 + index, static_cast<uint8_t>(index));
}

std::string NameFor(const TTempDir& dir, int index) {
    return dir.File("frame" + std::to_string(index) + ".bin");
}

size_t FileCount(const TTempDir& dir) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++count;
    return count;
}

} // namespace

TEST(BackgroundFileWriterTest, WritesEveryQueuedFile) {
    TTempDir dir;
    TBackgroundFileWriter writer(3);
    for (int i = 0; i < 40; ++i)
        writer.Add(NameFor(dir, i), [i] { return BytesFor(i); });
    writer.Finish();
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ReadBytes(NameFor(dir, i)), BytesFor(i)) << i;
    EXPECT_EQ(FileCount(dir), 40u);
}

TEST(BackgroundFileWriterTest, FirstFailureIsReportedNamingItsFile) {
    TTempDir dir;
    TBackgroundFileWriter writer(1);
    writer.Add(NameFor(dir, 0), [] { return BytesFor(0); });
    writer.Add(NameFor(dir, 1), []() -> std::vector<uint8_t> { throw EConvertError("broken"); });
    std::string error;
    try {
        writer.Finish();
    } catch (const EConvertError& e) {
        error = e.what();
    }
    EXPECT_THAT(error, AllOf(HasSubstr("Cannot write image"), HasSubstr(NameFor(dir, 1)),
                             HasSubstr("broken")));
    // Once a failure has been reported, the writer refuses new work.
    EXPECT_THROW(writer.Add(NameFor(dir, 2), [] { return BytesFor(2); }), EConvertError);
    EXPECT_EQ(ReadBytes(NameFor(dir, 0)), BytesFor(0));
    // Only frame0 exists: the failed item left no partial or temporary file.
    EXPECT_EQ(FileCount(dir), 1u);
}

TEST(BackgroundFileWriterTest, UnwritableFileFailsWithItsName) {
    TTempDir dir;
    TBackgroundFileWriter writer;
    const std::string target = dir.File("missing/frame.png");
    writer.Add(target, [] { return BytesFor(1); });
    try {
        writer.Finish();
        ADD_FAILURE() << "no failure reported";
    } catch (const EConvertError& error) {
        EXPECT_THAT(error.what(), AllOf(HasSubstr("Cannot write file"), HasSubstr(target)));
    }
}

// A cancelled run leaves without Finish: only complete files remain, never temporary ones.
TEST(BackgroundFileWriterTest, LeavingWithoutFinishKeepsOnlyCompleteFiles) {
    TTempDir dir;
    {
        TBackgroundFileWriter writer(2);
        for (int i = 0; i < 8; ++i)
            writer.Add(NameFor(dir, i), [i] { return BytesFor(i); });
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        // Every entry must start with "frame", so a leftover file under any other name fails here.
        ASSERT_EQ(name.rfind("frame", 0), 0u) << name;
        // stoi stops at the dot, so "frame3.bin" gives 3.
        const int index = std::stoi(name.substr(5));
        EXPECT_EQ(ReadBytes(entry.path().string()), BytesFor(index)) << name;
    }
}
