/*
 * Tests the JPEG encoder and decoder against each other and against files written directly with
 * libjpeg. The tests check sizes, closeness of the decoded picture, chroma sampling, greyscale and
 * CMYK conversion, and the error text for damaged input. The helpers build libjpeg files from
 * packed samples, turn bitmaps into RGB samples, and find or overwrite markers in the encoded
 * bytes. Each test combines these helpers with the shared fixtures.
 */
#include "ImagingFixtures.h"

#include "imaging/JpegDecoder.h"
#include "imaging/JpegEncoder.h"
#include "loopconv/EngineError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

using namespace loopconv;
using testing::HasSubstr;

namespace {

// A JPEG as another program writes it, made with libjpeg directly. Samples are packed
// components per pixel in the given colour space.
std::vector<uint8_t> WriteTestJpeg(const std::vector<uint8_t>& samples, int width, int height,
                                   int components, J_COLOR_SPACE space, bool progressive) {
    // The standard error manager ends the process on a libjpeg error instead of returning to this
    // function.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and sets size; after the bytes are copied, the buffer is
    // released with free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // jpeg_set_defaults picks its defaults from in_color_space, so that field must be set before
    // this call.
    jpeg_set_defaults(&cinfo);
    // TRUE forces baseline-compatible quantisation tables.
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // Writes one row per call; each row starts width*components bytes after the previous one.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data()) +
                       static_cast<size_t>(cinfo.next_scanline) * width * components;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

std::vector<uint8_t> RgbSamples(const TBitmap& bitmap) {
    std::vector<uint8_t> samples;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const uint8_t* p = bitmap.ScanLine(y) + x * 4;
            // Bitmap bytes are B, G, R, A, so they are reordered to R, G, B and the alpha is
            // dropped.
            samples.insert(samples.end(), {p[2], p[1], p[0]});
        }
    return samples;
}

TBitmap Decode(const std::vector<uint8_t>& file) {
    return DecodeJpeg(file.data(), file.size());
}

// Luma sampling factors of the first frame header, e.g. 0x22 for 4:2:0, 0x11 for 4:4:4.
int LumaSampling(const std::vector<uint8_t>& file) {
    // Looks for SOF0 or SOF2 after the start marker. Offset 11 from the marker is the first
    // component's sampling byte: 2 bytes of marker, 2 of length, 1 of precision, 2 of height, 2 of
    // width, 1 component count and 1 component id.
    for (size_t i = 2; i + 11 < file.size(); ++i)
        if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2))
            return file[i + 11];
    return -1;
}

// Returns 0 when there is no baseline frame header; a real match can never be at 0 because the
// search starts at 2. Height is at offset +5 and width at +7.
size_t FrameHeaderAt(const std::vector<uint8_t>& file) {
    for (size_t i = 2; i + 9 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC0)
            return i;
    return 0;
}

// A restart-free scan interrupted by a stray end marker halfway, the rest still present.
std::vector<uint8_t> WithMarkerInScan(std::vector<uint8_t> file) {
    // Overwrites the two middle bytes with an end-of-image marker and keeps the file length.
    const size_t middle = file.size() / 2;
    file[middle] = 0xFF;
    file[middle + 1] = 0xD9;
    return file;
}

} // namespace

TEST(JpegCodecTest, RoundTripStaysCloseAndOpaque) {
    TBitmap picture = imaging_test::MakeSmoothPicture(67, 45); // not a multiple of the blocks
    // Only the first pixel of each row loses its alpha; pixel (0,0) is one of them, and the last
    // check reads it back as 255.
    for (int y = 0; y < picture.Height(); ++y)
        picture.ScanLine(y)[3] = 0; // alpha is ignored
    const TBitmap decoded = Decode(EncodeJpeg(picture, 95));
    ASSERT_EQ(decoded.Width(), 67);
    ASSERT_EQ(decoded.Height(), 45);
    // The mean over colour bytes must stay under 2, while a single byte may be off by up to 47.
    EXPECT_LT(imaging_test::MeanChannelDifference(decoded, picture), 2.0);
    EXPECT_LT(imaging_test::MaxChannelDifference(decoded, picture, false), 48);
    EXPECT_EQ(decoded.PixelBGRA(0, 0) >> 24, 255u);
}

TEST(JpegCodecTest, HigherQualityGivesLargerFile) {
    const TBitmap picture = imaging_test::MakePattern(64, 64);
    size_t previous = 0;
    // Each size must be strictly larger than the one before, including the step from 89 to 90.
    for (int quality : {1, 25, 50, 75, 89, 90, 100}) {
        const size_t size = EncodeJpeg(picture, quality).size();
        EXPECT_GT(size, previous) << quality;
        previous = size;
    }
}

TEST(JpegCodecTest, ChromaIsFullResolutionFromQuality90) {
    const TBitmap picture = imaging_test::MakePattern(16, 16);
    // 0x22 means luma sampled two by two, that is, chroma halved in both directions; 0x11 means
    // chroma at full resolution.
    EXPECT_EQ(LumaSampling(EncodeJpeg(picture, 89)), 0x22);
    EXPECT_EQ(LumaSampling(EncodeJpeg(picture, 90)), 0x11);
    // Out-of-range qualities are clamped rather than refused.
    EXPECT_EQ(EncodeJpeg(picture, 0), EncodeJpeg(picture, 1));
    EXPECT_EQ(EncodeJpeg(picture, 500), EncodeJpeg(picture, 100));
}

TEST(JpegCodecTest, ProgressiveDecodesLikeBaseline) {
    const TBitmap picture = imaging_test::MakeSmoothPicture(50, 30);
    const std::vector<uint8_t> samples = RgbSamples(picture);
    const std::vector<uint8_t> progressive = WriteTestJpeg(samples, 50, 30, 3, JCS_RGB, true);
    // libjpeg's defaults subsample chroma, so this file exercises chroma upsampling in the
    // decoder.
    ASSERT_EQ(LumaSampling(progressive), 0x22);
    const TBitmap fromProgressive = Decode(progressive);
    const TBitmap fromBaseline = Decode(WriteTestJpeg(samples, 50, 30, 3, JCS_RGB, false));
    // The two decodings may differ by at most 1 in any channel, alpha included.
    EXPECT_LE(imaging_test::MaxChannelDifference(fromProgressive, fromBaseline, true), 1);
}

TEST(JpegCodecTest, GreyscaleBecomesEqualChannels) {
    // Every row holds the same ramp, column*12, from 0 to 228.
    std::vector<uint8_t> grey(20 * 10);
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<uint8_t>(i % 20 * 12);
    const TBitmap decoded = Decode(WriteTestJpeg(grey, 20, 10, 1, JCS_GRAYSCALE, false));
    for (int x = 0; x < 20; ++x) {
        const uint8_t* p = decoded.ScanLine(5) + x * 4;
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
        // Decoded grey may be off by up to 12 from the written sample.
        EXPECT_NEAR(p[0], x * 12, 12);
        EXPECT_EQ(p[3], 255);
    }
}

TEST(JpegCodecTest, AdobeCmykIsConvertedToRgb) {
    // Adobe's convention, which libjpeg marks: 255 = no ink.
    const struct {
        // Ink amounts in libjpeg's CMYK order; Expected is 0xAARRGGBB.
        uint8_t C, M, Y, K;
        uint32_t Expected;
    } inks[] = {{255, 0, 0, 255, 0xFFFF0000},
                {255, 255, 255, 255, 0xFFFFFFFF},
                {255, 255, 255, 0, 0xFF000000},
                {0, 255, 255, 255, 0xFF00FFFF}};
    // For example {255, 0, 0, 255} has no cyan and no black but full magenta and yellow, so it
    // should decode to opaque red 0xFFFF0000.
    for (const auto& ink : inks) {
        std::vector<uint8_t> samples;
        for (int i = 0; i < 16 * 16; ++i)
            samples.insert(samples.end(), {ink.C, ink.M, ink.Y, ink.K});
        const TBitmap decoded = Decode(WriteTestJpeg(samples, 16, 16, 4, JCS_CMYK, false));
        const uint32_t pixel = decoded.PixelBGRA(8, 8);
        // All four bytes, alpha included, must be within 3 of the expected value.
        for (int shift : {0, 8, 16, 24})
            EXPECT_NEAR(static_cast<int>(pixel >> shift & 0xFF),
                        static_cast<int>(ink.Expected >> shift & 0xFF), 3)
                << std::hex << ink.Expected;
    }
}

TEST(JpegCodecTest, MissingEndMarkerStillGivesThePicture) {
    const TBitmap picture = imaging_test::MakeSmoothPicture(40, 24);
    std::vector<uint8_t> file = EncodeJpeg(picture, 90);
    const TBitmap complete = Decode(file);
    // Drops the last two bytes, the end-of-image marker, and expects a decoding identical to that
    // of the complete file.
    file.resize(file.size() - 2);
    EXPECT_EQ(imaging_test::MaxChannelDifference(Decode(file), complete, true), 0);
}

TEST(JpegCodecTest, DamagedFilesFailWithAReason) {
    const TBitmap picture = imaging_test::MakePattern(64, 48);
    const std::vector<uint8_t> good = EncodeJpeg(picture, 90);
    const std::vector<uint8_t> progressive =
        WriteTestJpeg(RgbSamples(picture), 64, 48, 3, JCS_RGB, true);
    std::vector<uint8_t> huge = good;
    // The ASSERT depends on FrameHeaderAt returning 0 when no frame header is found.
    const size_t frame = FrameHeaderAt(huge);
    ASSERT_NE(frame, 0u);
    for (size_t i : {frame + 5, frame + 7}) { // height, width: 65000
        huge[i] = 0xFD;
        huge[i + 1] = 0xE8;
    }
    // Each case gives a name, the input bytes, and a substring that the EConvertError message must
    // contain.
    const struct {
        const char* Name;
        std::vector<uint8_t> Bytes;
        const char* Reason;
    } cases[] = {
        {"CutInScan", {good.begin(), good.begin() + good.size() / 2}, "the JPEG file is truncated"},
        {"ProgressiveCut",
         {progressive.begin(), progressive.begin() + progressive.size() * 2 / 3},
         "the JPEG file is truncated"},
        {"CutInHeader", {good.begin(), good.begin() + 40}, "the JPEG file is truncated"},
        {"GarbageAfterStart",
         {0xFF, 0xD8, 0xFF, 0x17, 0x42, 0x42, 0x42, 0x42},
         "invalid JPEG data"},
        {"Empty", {}, "the JPEG file is truncated"},
        {"MarkerInsideScan", WithMarkerInScan(good), "invalid JPEG data"},
        {"AbsurdSize", huge, "too large"},
    };
    // A case fails when decoding returns normally; any exception other than EConvertError escapes
    // and fails the test.
    for (const auto& bad : cases) {
        try {
            DecodeJpeg(bad.Bytes.data(), bad.Bytes.size());
            ADD_FAILURE() << bad.Name << " decoded";
        } catch (const EConvertError& error) {
            EXPECT_THAT(error.what(), HasSubstr(bad.Reason)) << bad.Name;
        }
    }
}

TEST(JpegCodecTest, EncoderRefusesAnEmptyBitmap) {
    // A default-constructed TBitmap serves as the empty input.
    EXPECT_THROW(EncodeJpeg(TBitmap(), 75), EConvertError);
}
