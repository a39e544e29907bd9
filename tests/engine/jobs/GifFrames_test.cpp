// Frames as both paths show them: frames off the screen, damaged frame data, restore to
// previous.
#include "Gif2Video.h"
#include "GifBytes.h"
#include "JobFixtures.h"
#include "Probe.h"
#include "imaging/ImageFile.h"
#include "util/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace loopconv;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const std::vector<uint32_t> kPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// A run with a log, as the program has one.
struct TLoggedRun {
    explicit TLoggedRun(TConvertMode mode) : Config(MakeRunConfig(nullptr, mode, Dir.Path())) {
        Config.Log = std::make_shared<TLog>(Dir.File("run.log"), "MX_Loopcast_Test_Log");
    }
    // The GIF's frames as BMP files out/f1.bmp, out/f2.bmp, ...
    void ExportImages(const std::vector<uint8_t>& gif) {
        WriteBytes(Dir.File("in.gif"), gif);
        TConvertFlagV task = MakeImageTask(Dir.File("in.gif"), Dir.File("out/"), 0);
        task.ImagePrefix = "f";
        TGif2Video job(task, Config);
        job.ConvertToImageSerial();
    }
    TBitmap Image(int number) const;
    std::vector<std::string> LogLines(const std::string& containing) const {
        std::ifstream in(Dir.File("run.log"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.find(containing) != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    TTempDir Dir;
    TConfigFlagV Config;
};

uint32_t RGBAt(const std::vector<uint8_t>& rgb, int width, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t{rgb[at]} << 16) | (uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
}

bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > 48)
            return false;
    return true;
}

TBitmap ReadImage(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return DecodeImage(bytes.data(), bytes.size());
}

TBitmap TLoggedRun::Image(int number) const {
    return ReadImage(Dir.File("out/f" + std::to_string(number) + ".bmp"));
}

std::vector<uint8_t> Solid(int pixels, uint8_t index) {
    return std::vector<uint8_t>(static_cast<size_t>(pixels), index);
}

// Red 10 cs, a green frame wholly right of the screen for 20 cs, blue 10 cs.
std::vector<uint8_t> OffScreenGif() {
    return TGifBytes()
        .Screen(16, 16, kPalette)
        .Control(10)
        .Image(0, 0, 16, 16, Solid(256, 0))
        .Control(20)
        .Image(16, 0, 16, 16, Solid(256, 1))
        .Control(10)
        .Image(0, 0, 16, 16, Solid(256, 2))
        .Trailer()
        .Bytes();
}

// Red, then a green frame whose LZW data turns undefined after its first 8 rows, then blue;
// each 20 cs.
std::vector<uint8_t> DamagedGif() {
    std::vector<int> codes = {256};
    codes.insert(codes.end(), 16 * 8, 1);
    codes.push_back(511); // far beyond the table
    return TGifBytes()
        .Screen(16, 16, kPalette)
        .Control(20)
        .Image(0, 0, 16, 16, Solid(256, 0))
        .Control(20)
        .ImageData(0, 0, 16, 16, 8, LzwCodes(codes, 9))
        .Control(20)
        .Image(0, 0, 16, 16, Solid(256, 2))
        .Trailer()
        .Bytes();
}

} // namespace

TEST(GifFrames, AFrameOffTheScreenKeepsItsTimeInTheVideo) {
    TLoggedRun run(TConvertMode::cmVideo);
    WriteBytes(run.Dir.File("off.gif"), OffScreenGif());
    const std::string out = run.Dir.File("off.mp4");
    TGif2Video job(MakeVideoTask(run.Dir.File("off.gif"), out), run.Config);
    job.ConvertToVideo();
    ASSERT_EQ(job.ErrorText(), "");
    // Ends at 2.5, 7.5 and 10 video frames: 2, 6 and 2 frames, 0.4 s like the GIF.
    EXPECT_EQ(std::atoi(ProbeStream(out, "v:0")["nb_read_frames"].c_str()), 10);
    EXPECT_TRUE(Near(RGBAt(DecodeFrameRGB(out, 7), 16, 8, 8), 0xFF0000)) << "red stays on";
    EXPECT_TRUE(Near(RGBAt(DecodeFrameRGB(out, 8), 16, 8, 8), 0x0000FF));
}

TEST(GifFrames, AFrameOffTheScreenIsAnImageOfTheSequence) {
    TLoggedRun run(TConvertMode::cmImageSerial);
    run.ExportImages(OffScreenGif());
    EXPECT_EQ(run.Image(2).PixelColor(8, 8), 0x0000FFu) << "the canvas as the first frame left it";
    EXPECT_EQ(run.Image(3).PixelColor(8, 8), 0xFF0000u);
}

// Damage found while drawing costs the rest of that frame only: the conversion goes on, the
// frames keep their count and time, and the log says so once.
TEST(GifFrames, DamagedFrameDataKeepsTheConversionGoing) {
    TLoggedRun run(TConvertMode::cmVideo);
    WriteBytes(run.Dir.File("damaged.gif"), DamagedGif());
    const std::string out = run.Dir.File("damaged.mp4");
    TConvertFlagV task = MakeVideoTask(run.Dir.File("damaged.gif"), out);
    task.LoopTimes = 1;
    TGif2Video job(task, run.Config);
    job.ConvertToVideo();
    ASSERT_EQ(job.ErrorText(), "");
    EXPECT_EQ(std::atoi(ProbeStream(out, "v:0")["nb_read_frames"].c_str()), 30);
    EXPECT_TRUE(Near(RGBAt(DecodeFrameRGB(out, 2), 16, 8, 8), 0xFF0000));
    const auto damaged = DecodeFrameRGB(out, 7);
    EXPECT_TRUE(Near(RGBAt(damaged, 16, 8, 2), 0x00FF00)) << "the rows decoded before the damage";
    EXPECT_TRUE(Near(RGBAt(damaged, 16, 8, 13), 0xFF0000)) << "the rest keeps the canvas";
    EXPECT_TRUE(Near(RGBAt(DecodeFrameRGB(out, 12), 16, 8, 8), 0x0000FF));
    const auto warnings = run.LogLines("Warning: GIF frame 2 is damaged (undefined LZW code)");
    EXPECT_EQ(warnings.size(), 1u);
}

TEST(GifFrames, DamagedFrameDataStillGivesEveryImage) {
    TLoggedRun run(TConvertMode::cmImageSerial);
    run.ExportImages(DamagedGif());
    EXPECT_EQ(run.Image(2).PixelColor(8, 7), 0x00FF00u);
    EXPECT_EQ(run.Image(2).PixelColor(8, 8), 0x0000FFu);
    EXPECT_EQ(run.Image(3).PixelColor(8, 8), 0xFF0000u);
    EXPECT_EQ(run.LogLines("Warning: GIF frame 2 is damaged").size(), 1u);
}
