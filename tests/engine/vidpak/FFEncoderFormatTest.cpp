// Every offered format, encoded as the conversion job sets it up, read back with ffprobe and
// ffmpeg.

#include "EncoderTestSupport.h"

#include "TestGif.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace encoder_test;
using loopconv::TVideoFormat;
using testing_support::TTempDir;

namespace {

// Each row is what ffprobe should report for one offered format encoded from the bars input.
struct TFormatExpectation {
    TVideoFormat Format;
    // The frame rate the input is encoded at: 30 for NTSC, 25 for the others.
    int Rate;
    const char* Container; // ffprobe format_name
    const char* Codec;
    const char* Profile; // nullptr: the codec has no profile worth checking
    const char* Brand;   // MP4-family major brand, or nullptr
    bool ColourTagged;   // false: the bitstream and container have no place for colour tags
    // True when the index must precede the data, which selects the format for
    // TFastStartFormatTest.
    bool FastStart;
};

// The format_name ffprobe reports for every MP4-family file.
const char* kMovFamily = "mov,mp4,m4a,3gp,3g2,mj2";

const TFormatExpectation kFormats[] = {
    {TVideoFormat::vfAVI, 25, "avi", "mpeg4", nullptr, nullptr, false, false},
    {TVideoFormat::vfFLV, 25, "flv", "flv1", nullptr, nullptr, false, false},
    {TVideoFormat::vfMKV, 25, "matroska,webm", "h264", "High", nullptr, true, false},
    {TVideoFormat::vfMOV, 25, kMovFamily, "h264", "High", "qt  ", true, true},
    {TVideoFormat::vfMP4, 25, kMovFamily, "h264", "High", "isom", true, true},
    {TVideoFormat::vfM4V, 25, kMovFamily, "h264", "Main", "M4V ", true, true},
    {TVideoFormat::vfWMV, 25, "asf", "wmv2", nullptr, nullptr, false, false},
    {TVideoFormat::vfMPEG2PAL, 25, "mpeg", "mpeg2video", "Main", nullptr, true, false},
    {TVideoFormat::vfMPEG2NTSC, 30, "mpeg", "mpeg2video", "Main", nullptr, true, false},
};

void PrintTo(const TFormatExpectation& expectation, std::ostream* os) {
    *os << loopconv::VideoFormatName(expectation.Format);
}

// Drops the first two characters of the format's name to form the test's name.
std::string FormatCaseName(const testing::TestParamInfo<TFormatExpectation>& info) {
    return std::string(loopconv::VideoFormatName(info.param.Format)).substr(2);
}

class TOfferedFormatTest : public testing::TestWithParam<TFormatExpectation> {
protected:
    void SetUp() override {
        if (!HaveFFmpegTools())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed";
        loopconv::FFLoggerNeeded(); // FFmpeg's chatter goes to the (empty) logger, not stderr
    }

    std::string Encode(int64_t frames, int width = 64, int height = 48) {
        // Putting the frame count in the file name keeps several encodes within one test from
        // overwriting each other.
        const std::string file = FTemp.File("out" + std::to_string(frames) +
                                            loopconv::VideoFormatInfo(Param().Format).Ext);
        TEncodeCase encodeCase;
        encodeCase.Format = Param().Format;
        encodeCase.Frames = frames;
        encodeCase.Rate = Param().Rate;
        encodeCase.Width = width;
        encodeCase.Height = height;
        const TEncodeResult result = EncodeBars(file, encodeCase);
        // These are EXPECTs rather than ASSERTs, so the path is still returned and later checks
        // report against it.
        EXPECT_TRUE(result.SetupOk) << result.Error;
        EXPECT_EQ(result.Error, "");
        return file;
    }

    const TFormatExpectation& Param() const { return GetParam(); }

    TTempDir FTemp;
};

TEST_P(TOfferedFormatTest, WritesItsContainerAndCodecWithoutAnyComplaint) {
    // Created before Encode so that it covers the encoder's setup and run on this thread.
    TLogCapture log;
    const std::string file = Encode(10);
    EXPECT_TRUE(log.Lines(loopconv::kFFLogWarning).empty())
        << log.Lines(loopconv::kFFLogWarning).front().second;
    EXPECT_EQ(ReadBackErrors(file), "");

    // Passing true adds -count_frames, without which ffprobe reports no nb_read_frames.
    auto values = Probe(file,
                        "format=format_name:format_tags=major_brand:stream=codec_name,profile,"
                        "width,height,pix_fmt,r_frame_rate,nb_read_frames",
                        true);
    EXPECT_EQ(values["format.format_name"], Param().Container);
    EXPECT_EQ(values["streams.stream.0.codec_name"], Param().Codec);
    EXPECT_EQ(values["streams.stream.0.width"], "64");
    EXPECT_EQ(values["streams.stream.0.height"], "48");
    EXPECT_EQ(values["streams.stream.0.pix_fmt"], "yuv420p");
    EXPECT_EQ(values["streams.stream.0.nb_read_frames"], "10");
    EXPECT_EQ(values["streams.stream.0.r_frame_rate"], std::to_string(Param().Rate) + "/1");
    // The bars input has no audio, so a second stream must not appear.
    EXPECT_EQ(values.count("streams.stream.1.codec_name"), 0u) << "only one stream";
    if (Param().Profile) {
        EXPECT_EQ(values["streams.stream.0.profile"], Param().Profile);
    }
    if (Param().Brand) {
        EXPECT_EQ(values["format.tags.major_brand"], Param().Brand);
    }
}

// AVI (MPEG-4 Visual), FLV and WMV have no place for colour tags; players decode them as
// BT.601, which is what the conversion uses, and DecodedFramesShowTheirOwnPicture checks it.
class TColourTaggedFormatTest : public TOfferedFormatTest {};

TEST_P(TColourTaggedFormatTest, TagsTheColourConversionItUsed) {
    const std::string file = Encode(3);
    auto values = Probe(file, "stream=color_range,color_space,color_primaries,color_transfer");
    EXPECT_EQ(values["streams.stream.0.color_range"], "tv");
    EXPECT_EQ(values["streams.stream.0.color_space"], "smpte170m");
    EXPECT_EQ(values["streams.stream.0.color_primaries"], "smpte170m");
    EXPECT_EQ(values["streams.stream.0.color_transfer"], "smpte170m");
}

// The last frame keeps its whole frame time. (Two frames at least: readers cannot time a
// one-frame MPEG program stream at all, not even one the ffmpeg tool writes.)
TEST_P(TOfferedFormatTest, LastsExactlyItsFramesOverTheRate) {
    // Worked example: 7 frames at 25 per second should last 0.28 s. The 0.0015 s tolerance is far
    // below one 0.04 s frame, so losing the last frame's time fails the check.
    for (const int64_t frames : {int64_t{2}, int64_t{7}}) {
        const std::string file = Encode(frames);
        auto values = Probe(file, "format=duration:stream=nb_read_frames", true);
        const double expected = static_cast<double>(frames) / Param().Rate;
        EXPECT_NEAR(std::atof(values["format.duration"].c_str()), expected, 0.0015)
            << frames << " frames";
        EXPECT_EQ(values["streams.stream.0.nb_read_frames"], std::to_string(frames));
    }
}

TEST_P(TOfferedFormatTest, DecodedFramesShowTheirOwnPicture) {
    const std::string file = Encode(10);
    for (const int index : {0, 5, 9}) {
        // Decode index n holds frame number n + 1, so indices 0, 5 and 9 light yellow in columns
        // 0, 1 and 1.
        const auto rgb = DecodeFrameRGB(file, index, 64, 48);
        ASSERT_FALSE(rgb.empty()) << "frame " << index;
        for (int column = 0; column < 4; ++column)
            for (const int row : {0, 1}) {
                const TRGB expected = BarsColour((column + 0.5) / 4, (row + 0.5) / 2, index + 1);
                // Each 16-pixel column is sampled over its middle 8 pixels and each 24-row half
                // over its middle 12 rows, keeping edge blur from the codec out of the mean.
                const TRGB actual = MeanColour(rgb, 64, column * 16 + 4, row * 24 + 6, 8, 12);
                // A tolerance of 12 absorbs compression error and the YUV round trip.
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(actual[c], expected[c], 12)
                        << "frame " << index << " column " << column << " row " << row
                        << " channel " << c;
            }
    }
}

class TFastStartFormatTest : public TOfferedFormatTest {};

TEST_P(TFastStartFormatTest, PutsTheIndexInFrontOfTheData) {
    // Encodes 10 frames and lists the top-level boxes in file order; moov must come before mdat.
    const auto boxes = TopLevelBoxes(Encode(10));
    const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
    const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
    ASSERT_NE(moov, boxes.end());
    ASSERT_NE(mdat, boxes.end());
    EXPECT_LT(moov, mdat);
}

// Output sizes are multiples of 4; the picture is stretched to fill them.
TEST_P(TOfferedFormatTest, RoundsTheFrameSizeUpToMultiplesOfFour) {
    // 101x75 rounds up to 104x76, the next multiples of 4.
    const std::string file = Encode(2, 101, 75);
    auto values = Probe(file, "stream=width,height");
    EXPECT_EQ(values["streams.stream.0.width"], "104");
    EXPECT_EQ(values["streams.stream.0.height"], "76");
    // Index 1 is frame number 2, whose yellow block sits in column 1 of the bottom half.
    const auto rgb = DecodeFrameRGB(file, 1, 104, 76);
    ASSERT_FALSE(rgb.empty());
    // Columns of the 104-wide picture are 26 pixels apart and the bottom half starts at row 38.
    // The sample sits inset by 6 and 10 pixels, giving 12 by 16 pixels inside column 1.
    const TRGB block = MeanColour(rgb, 104, 26 + 6, 38 + 10, 12, 16); // column 1, bottom half
    EXPECT_NEAR(block[0], 255, 12);
    EXPECT_NEAR(block[1], 255, 12);
    EXPECT_NEAR(block[2], 0, 12);
}

// Filters kFormats by a bool member pointer, so one helper serves both the ColourTagged and the
// FastStart subsets.
std::vector<TFormatExpectation> FormatsWhere(bool TFormatExpectation::*property) {
    std::vector<TFormatExpectation> formats;
    for (const auto& format : kFormats)
        if (format.*property)
            formats.push_back(format);
    return formats;
}

// The three fixtures share the Offered prefix, and their distinct suite names keep the test names
// unique.
INSTANTIATE_TEST_SUITE_P(Offered, TOfferedFormatTest, testing::ValuesIn(kFormats), FormatCaseName);
INSTANTIATE_TEST_SUITE_P(Offered, TColourTaggedFormatTest,
                         testing::ValuesIn(FormatsWhere(&TFormatExpectation::ColourTagged)),
                         FormatCaseName);
INSTANTIATE_TEST_SUITE_P(Offered, TFastStartFormatTest,
                         testing::ValuesIn(FormatsWhere(&TFormatExpectation::FastStart)),
                         FormatCaseName);

} // namespace
