#include "Gif2Video.h"
#include "JobFixtures.h"
#include "gifpak/GifImage.h"
#include "util/EngineError.h"

#include <gtest/gtest.h>

#include "imaging/ImageFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace loopconv;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Files of the folder, counting half-written temporaries separately.
struct TFolderCount {
    int Images = 0;
    int Temporaries = 0;
};

TFolderCount CountFiles(const std::string& folder) {
    TFolderCount count;
    if (!fs::is_directory(folder))
        return count;
    for (const auto& entry : fs::directory_iterator(folder))
        (entry.path().filename().string().front() == '.' ? count.Temporaries : count.Images)++;
    return count;
}

int DrawableFrames(const std::string& file) {
    TGIFImage gif;
    gif.LoadFromFile(file);
    int drawable = 0;
    for (int i = 0; i < gif.GetCount(); ++i)
        drawable += gif.GetImage(i).GetBounds(3) != 0 && gif.GetImage(i).GetBounds(4) != 0;
    return drawable;
}

} // namespace

// Every real-world GIF either becomes one image per drawable frame, or fails with an error
// that names the file and leaves no half-written file behind.
TEST(ImageSerialCorpus, EveryGifExportsOrFailsClearly) {
    const fs::path corpus{LOOPCAST_CORPUS};
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    int converted = 0, refused = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (entry.path().extension() != ".gif")
            continue;
        const std::string file = entry.path().string();
        for (int format : {0, 2}) {
            TTempDir dir;
            TConvertFlagV task = MakeImageTask(file, dir.File("out/"), format);
            TGif2Video job(task, MakeRunConfig(nullptr, TConvertMode::cmImageSerial, dir.Path()));
            try {
                job.ConvertToImageSerial();
                EXPECT_EQ(CountFiles(dir.File("out")).Images, DrawableFrames(file)) << file;
                ++converted;
            } catch (const EConvertError& error) {
                EXPECT_NE(std::string(error.what()).find(entry.path().filename().string()),
                          std::string::npos)
                    << error.what();
                ++refused;
            }
            EXPECT_EQ(CountFiles(dir.File("out")).Temporaries, 0) << file;
        }
    }
    EXPECT_GT(converted, 300);
    std::cout << converted << " exports, " << refused << " refusals\n";
}

namespace {

TBitmap ReadPng(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return DecodeImage(bytes.data(), bytes.size());
}

// The compositor turns the whole mask opaque once a frame without transparency is drawn, and
// the background colour shows where it is opaque and nothing was painted. So a pixel differs
// where ours is transparent and the expected one is not, or where ours is opaque in another
// colour than the expected one over the background.
int DifferingPixels(const TBitmap& ours, const TBitmap& expected, uint32_t backgroundBGRA) {
    int differing = 0;
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x) {
            const uint32_t a = ours.PixelBGRA(x, y), b = expected.PixelBGRA(x, y);
            const bool clearA = (a >> 24) == 0, clearB = (b >> 24) == 0;
            const uint32_t wanted = clearB ? backgroundBGRA : b;
            differing += clearA ? !clearB : (a & 0xFFFFFF) != (wanted & 0xFFFFFF);
        }
    return differing;
}

// The suite's expected frames of name: frames/name-0.png ... or frames/name.png.
std::vector<std::string> ExpectedFrames(const fs::path& suite, const std::string& name) {
    std::vector<std::string> frames;
    for (int i = 0; fs::exists(suite / "frames" / (name + "-" + std::to_string(i) + ".png")); ++i)
        frames.push_back((suite / "frames" / (name + "-" + std::to_string(i) + ".png")).string());
    if (frames.empty() && fs::exists(suite / "frames" / (name + ".png")))
        frames.push_back((suite / "frames" / (name + ".png")).string());
    return frames;
}

} // namespace

// The suite's own expected pictures, frame by frame: offsets, transparency, both disposals
// and frames off the screen.
TEST(ImageSerialCorpus, GifTestSuiteFramesMatchTheirExpectedPictures) {
    const fs::path suite = fs::path(LOOPCAST_CORPUS) / "gif-test-suite";
    if (!fs::is_directory(suite))
        GTEST_SKIP() << "no corpus at " << suite;
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(suite)) {
        if (entry.path().extension() != ".gif")
            continue;
        const std::string name = entry.path().stem().string();
        const auto expected = ExpectedFrames(suite, name);
        TTempDir dir;
        TConvertFlagV task = MakeImageTask(entry.path().string(), dir.File("out/"), 2);
        task.ImagePrefix = "f";
        task.AutoBKColor = false;
        task.BKColor = 0xFF00FF; // magenta: shows wherever a pixel was never painted
        TGif2Video job(task, MakeRunConfig(nullptr, TConvertMode::cmImageSerial, dir.Path()));
        job.ConvertToImageSerial();
        ASSERT_EQ(CountFiles(dir.File("out")).Images, static_cast<int>(expected.size())) << name;
        for (size_t i = 0; i < expected.size(); ++i) {
            const TBitmap ours = ReadPng(dir.File("out/f" + std::to_string(i + 1) + ".png"));
            const TBitmap theirs = ReadPng(expected[i]);
            ASSERT_EQ(ours.Width(), theirs.Width()) << name;
            ASSERT_EQ(ours.Height(), theirs.Height()) << name;
            EXPECT_EQ(DifferingPixels(ours, theirs, 0xFFFF00FF), 0) << name << " frame " << i;
            ++compared;
        }
    }
    EXPECT_GE(compared, 40);
}
