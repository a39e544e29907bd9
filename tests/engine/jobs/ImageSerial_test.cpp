/*
 * Tests exporting a source as a series of numbered image files. ExtractImages picks TGif2Video for
 * GIF sources and TImage2Video for any other source. It puts an optional overlay callback into the
 * run config and calls ConvertToImageSerial; the tests then list or load the written files. The
 * format argument of MakeImageTask selects the file type: the names read back show 0 giving .bmp,
 * 1 giving .jpg and 2 giving .png. The tests cover name numbering and padding, gaps for empty
 * frames, BMP canvas pixels, PNG alpha, JPEG quality and the overlay.
 */
#include "Gif2Video.h"
#include "GifBytes.h"
#include "Image2Video.h"
#include "JobFixtures.h"
#include "imaging/ImageFile.h"
#include "util/EngineError.h"
#include "util/FileUtils.h"
#include "util/ImageType.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace loopconv;
using namespace testing_support;

namespace {

// Sorted so that front and back are the first and last names; the zero padding makes this order
// the frame order, e.g. f_01 comes before f_10.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void ExtractImages(const TConvertFlagV& task, const std::string& tempDir,
                   TCustomDrawGIFProc overlay = nullptr) {
    TConfigFlagV config = MakeRunConfig(nullptr, TConvertMode::cmImageSerial, tempDir);
    // The callback goes into the config before the job is constructed from it.
    config.OnCustomDraw = std::move(overlay);
    if (ImageType(task.SrcFile) == ikGIF) {
        TGif2Video job(task, config);
        job.ConvertToImageSerial();
    } else {
        TImage2Video job(task, config);
        job.ConvertToImageSerial();
    }
}

uint8_t AlphaAt(const TBitmap& bitmap, int x, int y) {
    // Alpha is the fourth byte of each four-byte pixel.
    return bitmap.ScanLine(y)[x * 4 + 3];
}

// These colours hold red in the low byte and blue in the high byte.
constexpr TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

} // namespace

TEST(ImageSerial, NamesAreNumberedFromOneWithTheDigitsOfTheFrameCount) {
    struct {
        int Frames;
        const char* First;
        const char* Last;
    } cases[] = {{1, "f_1.bmp", "f_1.bmp"},
                 {9, "f_1.bmp", "f_9.bmp"},
                 {10, "f_01.bmp", "f_10.bmp"},
                 {12, "f_01.bmp", "f_12.bmp"},
                 {100, "f_001.bmp", "f_100.bmp"}};
    // The padding width is the digit count of the frame count: 9 frames give f_1 to f_9, 10 give
    // f_01 to f_10, and 100 give f_001 to f_100.
    for (const auto& c : cases) {
        TTempDir dir;
        WriteTestGif(dir.File("in.gif"), ColourCycleGif(4, 4, c.Frames));
        TConvertFlagV task = MakeImageTask(dir.File("in.gif"), dir.File("out/"), 0);
        task.ImagePrefix = "f_";
        ExtractImages(task, dir.Path());
        const auto names = FilesIn(dir.File("out"));
        ASSERT_EQ(names.size(), static_cast<size_t>(c.Frames)) << c.Frames;
        EXPECT_EQ(names.front(), c.First);
        EXPECT_EQ(names.back(), c.Last);
    }
}

TEST(ImageSerial, EmptyFramesLeaveGapsInTheNumbering) {
    TTempDir dir;
    // The middle frame has width 0, so it writes no file, yet the third frame keeps number 3:
    // numbers follow the frame's position, not the count of written files.
    WriteBytes(dir.File("in.gif"), TGifBytes()
                                       .Screen(4, 4, {0xFF0000, 0x00FF00})
                                       .Image(0, 0, 4, 4, std::vector<uint8_t>(16, 0))
                                       .ImageData(1, 1, 0, 3, 2, EmptyLzwData()) // width 0
                                       .Image(0, 0, 4, 4, std::vector<uint8_t>(16, 1))
                                       .Trailer()
                                       .Bytes());
    TConvertFlagV task = MakeImageTask(dir.File("in.gif"), dir.File("out/"), 2);
    task.ImagePrefix = "in_";
    ExtractImages(task, dir.Path());
    EXPECT_EQ(FilesIn(dir.File("out")), (std::vector<std::string>{"in_1.png", "in_3.png"}));
}

TEST(ImageSerial, BmpIsTheCanvasPixelForPixel) {
    TTempDir dir;
    TTestGif gif;
    gif.Width = 5;
    gif.Height = 3;
    gif.GlobalPalette = {0xFF0000, 0x00FF00, 0x0000FF};
    TTestFrame base = SolidFrame(0, 0, 5, 3, 0);
    TTestFrame dot = SolidFrame(1, 1, 2, 1, 1);
    dot.Disposal = 2;
    TTestFrame corner = SolidFrame(4, 2, 1, 1, 2);
    gif.Frames = {base, dot, corner};
    WriteTestGif(dir.File("in.gif"), gif);
    TConvertFlagV task = MakeImageTask(dir.File("in.gif"), dir.File("out/"), 0);
    // With the automatic background off, BKColor is what the disposal-2 dot is cleared to, which
    // gives the grey of the third canvas.
    task.AutoBKColor = false;
    task.BKColor = 0x808080;
    ExtractImages(task, dir.Path());
    // Expected canvases worked out by hand: red; red with a green pair; the pair cleared to
    // the background, and a blue corner.
    const TColor grey = 0x808080;
    const TColor expected[3][3][5] = {
        {{kRed, kRed, kRed, kRed, kRed},
         {kRed, kRed, kRed, kRed, kRed},
         {kRed, kRed, kRed, kRed, kRed}},
        {{kRed, kRed, kRed, kRed, kRed},
         {kRed, kGreen, kGreen, kRed, kRed},
         {kRed, kRed, kRed, kRed, kRed}},
        {{kRed, kRed, kRed, kRed, kRed},
         {kRed, grey, grey, kRed, kRed},
         {kRed, kRed, kRed, kRed, kBlue}},
    };
    for (int frame = 0; frame < 3; ++frame) {
        // Without an ImagePrefix the files are named frame_N.
        const TBitmap bitmap =
            LoadImageFile(dir.File("out/frame_" + std::to_string(frame + 1) + ".bmp"));
        ASSERT_EQ(bitmap.Width(), 5);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(bitmap.PixelColor(x, y), expected[frame][y][x])
                    << "frame " << frame << " at " << x << "," << y;
    }
}

TEST(ImageSerial, PngAlphaFollowsTheCanvasMask) {
    TTempDir dir;
    TTestGif gif;
    gif.Width = 4;
    gif.Height = 1;
    gif.GlobalPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
    TTestFrame half = SolidFrame(0, 0, 4, 1, 3);
    // Pixels 2 and 3 use the transparent index, so the first image is opaque at x 0 and clear at x
    // 3.
    half.Indices = {0, 0, 3, 3};
    half.TransparentIndex = 3;
    TTestFrame opaqueDot = SolidFrame(0, 0, 1, 1, 1); // no transparency: all opaque
    // Disposal 2 clears the green dot again before the third frame, and that frame draws only a
    // transparent pixel. So x 0 is transparent in the third image, while x 3 stays opaque from the
    // second.
    opaqueDot.Disposal = 2;
    TTestFrame nothing = SolidFrame(0, 0, 1, 1, 3);
    nothing.TransparentIndex = 3;
    gif.Frames = {half, opaqueDot, nothing};
    WriteTestGif(dir.File("in.gif"), gif);
    ExtractImages(MakeImageTask(dir.File("in.gif"), dir.File("out/"), 2), dir.Path());
    const TBitmap first = LoadImageFile(dir.File("out/frame_1.png"));
    const TBitmap second = LoadImageFile(dir.File("out/frame_2.png"));
    const TBitmap third = LoadImageFile(dir.File("out/frame_3.png"));
    EXPECT_EQ(AlphaAt(first, 0, 0), 255);
    EXPECT_EQ(AlphaAt(first, 3, 0), 0);
    EXPECT_EQ(AlphaAt(second, 3, 0), 255); // an opaque frame makes everything opaque
    EXPECT_EQ(second.PixelColor(0, 0), kGreen);
    EXPECT_EQ(AlphaAt(third, 0, 0), 0); // restored to background: transparent again
    EXPECT_EQ(AlphaAt(third, 3, 0), 255);
}

TEST(ImageSerial, JpegHonoursTheQuality) {
    TTempDir dir;
    TTestGif gif = ColourCycleGif(64, 64, 1);
    for (size_t i = 0; i < gif.Frames[0].Indices.size(); ++i)
        gif.Frames[0].Indices[i] = static_cast<uint8_t>((i * 7 + i / 64) % 4);
    WriteTestGif(dir.File("in.gif"), gif);
    std::uintmax_t sizes[2];
    const int qualities[2] = {20, 95};
    for (int i = 0; i < 2; ++i) {
        TConvertFlagV task = MakeImageTask(dir.File("in.gif"), dir.File("q/"), 1);
        task.ImageQuality = static_cast<uint8_t>(qualities[i]);
        // Each quality gets its own prefix because both runs write into the same q/ folder.
        task.ImagePrefix = "q" + std::to_string(qualities[i]) + "_";
        ExtractImages(task, dir.Path());
        sizes[i] = std::filesystem::file_size(dir.File("q/" + task.ImagePrefix + "1.jpg"));
    }
    // Quality 20 must give less than half the bytes of quality 95.
    EXPECT_LT(sizes[0] * 2, sizes[1]);
}

TEST(ImageSerial, OverlayPaintsEveryImage) {
    TTempDir dir;
    WriteTestGif(dir.File("in.gif"), ColourCycleGif(4, 4, 3));
    std::vector<int> frames;
    ExtractImages(MakeImageTask(dir.File("in.gif"), dir.File("out/"), 0), dir.Path(),
                  [&frames](TFrameSurface& surface, int w, int h, int frame, int count) {
                      EXPECT_EQ(w, 4);
                      EXPECT_EQ(h, 4);
                      EXPECT_EQ(count, 3);
                      frames.push_back(frame);
                      surface.Bits[0] = 0xFF; // blue channel of the top-left pixel
                      surface.Bits[1] = 0xFF;
                      surface.Bits[2] = 0xFF;
                  });
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
    // frame_2.bmp is frame index 1; the three bytes set to 0xFF make its top-left pixel white.
    EXPECT_EQ(LoadImageFile(dir.File("out/frame_2.bmp")).PixelColor(0, 0), 0xFFFFFFu);
}
