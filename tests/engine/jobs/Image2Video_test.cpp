/*
 * Checks TImage2Video on still pictures. A 6x4 test picture, with an opaque red half and a
 * half-transparent green half, is saved as BMP, JPEG or PNG into a temporary folder. A task and a
 * run config are built from the test fixtures and the job is run. The result is then read back
 * with ProbeStream or LoadImageFile. The tests cover video length, image-series output at the
 * source size, and a source that cannot be decoded.
 */
#include "Image2Video.h"
#include "JobFixtures.h"
#include "Probe.h"
#include "loopconv/FileUtils.h"
#include "loopconv/ImageFile.h"

#include <gtest/gtest.h>

using namespace loopconv;
using namespace testing_support;

namespace {

// A 6x4 picture: left half red, right half half-transparent green.
TBitmap TestPicture() {
    TBitmap picture(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // Each pixel takes four bytes in blue, green, red, alpha order, so red sets p[2] and
            // green sets p[1].
            uint8_t* p = picture.ScanLine(y) + x * 4;
            const bool left = x < 3;
            p[0] = 0;
            p[1] = left ? 0 : 255;
            p[2] = left ? 255 : 0;
            p[3] = left ? 255 : 128;
        }
    return picture;
}

std::string WriteSource(const TTempDir& dir, TGPImageType type) {
    // names[type] picks the file name by the enum's value, so this order has to follow that of
    // itBMP, itJPEG and itPNG.
    const char* names[] = {"still.bmp", "still.jpg", "still.png"};
    const std::string path = dir.File(names[type]);
    SaveGPImage(TestPicture(), path, type, 95);
    return path;
}

} // namespace

TEST(Image2Video, StillImagesBecomeVideosOfTheRequestedLength) {
    for (TGPImageType type : {itBMP, itJPEG, itPNG}) {
        TTempDir dir;
        const std::string source = WriteSource(dir, type);
        // A zero duration must give a single frame, and two seconds must give 50 frames, as
        // checked below.
        for (int64_t duration : {int64_t{0}, StrToPTS("00:00:02.000")}) {
            const std::string out = dir.File("v" + std::to_string(duration) + ".mp4");
            TConvertFlagV task = MakeVideoTask(source, out);
            task.Duration = duration;
            TImage2Video job(task, MakeRunConfig(nullptr, TConvertMode::cmVideo, dir.Path()));
            job.ConvertToVideo();
            ASSERT_EQ(job.ErrorText(), "") << type;
            auto video = ProbeStream(out, "v:0");
            EXPECT_EQ(video["width"], "8") << type; // 6 rounded up to 8
            EXPECT_EQ(video["height"], "4") << type;
            EXPECT_EQ(std::atoi(video["nb_read_frames"].c_str()), duration ? 50 : 1) << type;
        }
    }
}

TEST(Image2Video, TheSingleImageIsNumberedOneAtTheSourceSize) {
    TTempDir dir;
    const std::string source = WriteSource(dir, itPNG);
    TConvertFlagV task = MakeImageTask(source, dir.File("out/"), 2);
    task.ImagePrefix = "still_";
    // The requested 100x100 is not applied to the series: the written image keeps the source's
    // 6x4.
    task.VideoConfig.Width = 100;
    task.VideoConfig.Height = 100;
    TImage2Video job(task, MakeRunConfig(nullptr, TConvertMode::cmImageSerial, dir.Path()));
    job.ConvertToImageSerial();
    const TBitmap written = LoadImageFile(dir.File("out/still_1.png"));
    EXPECT_EQ(written.Width(), 6);
    EXPECT_EQ(written.Height(), 4);
    EXPECT_EQ(written.ScanLine(0)[5 * 4 + 3], 128); // a PNG keeps the alpha
}

TEST(Image2Video, AnUndecodableSourceFailsNamingTheFile) {
    TTempDir dir;
    WriteBytes(dir.File("bad.png"), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0});
    TConvertFlagV task = MakeVideoTask(dir.File("bad.png"), dir.File("bad.mp4"));
    TImage2Video job(task, MakeRunConfig(nullptr, TConvertMode::cmVideo, dir.Path()));
    try {
        job.ConvertToVideo();
        FAIL() << "expected an error";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("bad.png"), std::string::npos) << error.what();
    }
    // A failed job leaves no output file behind.
    EXPECT_FALSE(FileExists(dir.File("bad.mp4")));
}
