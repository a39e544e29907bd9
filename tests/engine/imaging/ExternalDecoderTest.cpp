/*
 * Checks that an independent decoder reads the files SaveGPImage writes. Each test saves a
 * picture, then asks ffprobe for width, height and pixel format as one CSV line. ffmpeg then
 * decodes the file to raw BGRA for comparison with the source: PNG and BMP must match exactly,
 * JPEG only within error bounds. The tests are skipped when either tool is missing.
 */
#include "ImagingFixtures.h"
#include "TestGif.h"

#include "loopconv/ImageFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace loopconv;
using testing_support::ReadBytes;
using testing_support::TTempDir;

namespace {

// Another decoder must read our files: FFmpeg's command-line tools decode them to raw RGBA.
class ExternalDecoderTest : public testing::Test {
protected:
    void SetUp() override {
        if (!imaging_test::ToolAvailable("ffmpeg") || !imaging_test::ToolAvailable("ffprobe"))
            GTEST_SKIP() << "ffmpeg/ffprobe not installed";
    }

    // Output goes through a file in the temporary folder. Trailing newlines and carriage returns
    // are stripped so the line compares equal to "width,height,format". Paths are single-quoted
    // for the shell.
    std::string Probe(const std::string& file) {
        const std::string out = Dir.File("probe.txt");
        EXPECT_TRUE(imaging_test::RunCommand(
            "ffprobe -v error -select_streams v:0 -show_entries stream=width,height,pix_fmt "
            "-of csv=p=0 '" +
            file + "' > '" + out + "'"));
        const std::vector<uint8_t> text = ReadBytes(out);
        std::string line(text.begin(), text.end());
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        return line;
    }

    // The picture as FFmpeg decodes it, in our B,G,R,A layout.
    TBitmap DecodeWithFfmpeg(const std::string& file, int width, int height) {
        const std::string raw = Dir.File("decoded.raw");
        EXPECT_TRUE(imaging_test::RunCommand("ffmpeg -v error -y -i '" + file +
                                             "' -f rawvideo -pix_fmt bgra '" + raw + "'"));
        const std::vector<uint8_t> bytes = ReadBytes(raw);
        TBitmap bitmap(width, height);
        // Raw BGRA has no header, so a correct decode is exactly width × height × 4 bytes. Any
        // other size is reported, and the unfilled bitmap is returned.
        if (bytes.size() != static_cast<size_t>(width) * height * 4) {
            ADD_FAILURE() << "ffmpeg gave " << bytes.size() << " bytes";
            return bitmap;
        }
        std::copy(bytes.begin(), bytes.end(), bitmap.Bits());
        return bitmap;
    }

    TTempDir Dir;
};

} // namespace

TEST_F(ExternalDecoderTest, ReadsOurPngWithAlphaExactly) {
    const TBitmap picture = imaging_test::MakePattern(41, 27);
    const std::string file = Dir.File("ours.png");
    SaveGPImage(picture, file, itPNG, 0);
    // "rgba" shows the file kept its alpha, which the comparison includes.
    EXPECT_EQ(Probe(file), "41,27,rgba");
    EXPECT_EQ(imaging_test::MaxChannelDifference(DecodeWithFfmpeg(file, 41, 27), picture, true), 0);
}

TEST_F(ExternalDecoderTest, ReadsOurJpegCloseToTheSource) {
    const TBitmap picture = imaging_test::MakeSmoothPicture(64, 40);
    const struct {
        int Quality;
        const char* Format;
    } cases[] = {{75, "yuvj420p"}, {95, "yuvj444p"}};
    for (const auto& c : cases) {
        const std::string file = Dir.File("ours.jpg");
        SaveGPImage(picture, file, itJPEG, c.Quality);
        // Quality 75 must be saved with 4:2:0 chroma subsampling and 95 without; ffprobe reports
        // this as the pixel format.
        EXPECT_EQ(Probe(file), std::string("64,40,") + c.Format);
        const TBitmap decoded = DecodeWithFfmpeg(file, 64, 40);
        EXPECT_LT(imaging_test::MeanChannelDifference(decoded, picture), 4.0) << c.Quality;
        EXPECT_LT(imaging_test::MaxChannelDifference(decoded, picture, false), 64) << c.Quality;
    }
}

TEST_F(ExternalDecoderTest, ReadsOurBmpExactly) {
    const TBitmap picture = imaging_test::MakePattern(13, 7); // odd width: padded rows
    const std::string file = Dir.File("ours.bmp");
    SaveGPImage(picture, file, itBMP, 0);
    // bgr24 has no alpha channel, so alpha is left out of the comparison.
    EXPECT_EQ(Probe(file), "13,7,bgr24");
    EXPECT_EQ(imaging_test::MaxChannelDifference(DecodeWithFfmpeg(file, 13, 7), picture, false), 0);
}
