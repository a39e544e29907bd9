/*
 * Checks TVideoOutputInfo for each offered format. Its defaults must be the first listed choices
 * and agree with VideoFormatInfo. Every listed encoder and rate must open in a TFFEncoder and,
 * when the ffmpeg tools exist, write a file that reads back cleanly. Further tests cover the
 * bitrate heuristic, the translation of encoder display names to codec names, and LoadAVLib.
 */
#include "EncoderTestSupport.h"

#include "TestGif.h"
#include "loopconv/VideoOutputInfo.h"
#include "vidpak/AVLib.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace encoder_test;
using namespace loopconv;

namespace {

// Splits a ';' list; an empty string gives no items, and a trailing ';' adds no empty item.
std::vector<std::string> Items(const std::string& list) {
    std::vector<std::string> items;
    std::istringstream stream(list);
    std::string item;
    while (std::getline(stream, item, ';'))
        items.push_back(item);
    return items;
}

class TOfferedInfoTest : public testing::TestWithParam<TVideoFormat> {};

// The lists and ALL_VFS agree, so the format table, the dialogs and the job pick one codec.
TEST_P(TOfferedInfoTest, DefaultsAreTheFirstListedChoicesAndMatchTheFormatTable) {
    const TVideoOutputInfo info(GetParam());
    const TVideoFormatInfo& format = VideoFormatInfo(GetParam());
    const auto encoders = Items(info.AvailableVideoEncoder);
    ASSERT_FALSE(encoders.empty());
    EXPECT_EQ(info.DefVideoEncoder, encoders.front());
    // Video defaults are display names that need VideoEncoderCode, while the audio default is
    // compared to the table directly.
    EXPECT_EQ(VideoEncoderCode(info.DefVideoEncoder), format.VideoCodec);
    const auto audio = Items(info.AvailableAudioEncoder);
    ASSERT_FALSE(audio.empty());
    EXPECT_EQ(info.DefAudioEncoder, audio.front());
    EXPECT_EQ(info.DefAudioEncoder, format.AudioCodec);
    const auto rates = Items(info.AvailableFPS);
    EXPECT_NE(std::find(rates.begin(), rates.end(), info.DefFPS), rates.end());
    EXPECT_EQ(info.DefChannelCount, 2);
    EXPECT_GT(info.DefAudioBitrate, 0);
    EXPECT_GT(info.DefAudioSampleRate, 0);
}

// Every listed rate with every listed encoder is accepted by FFmpeg (SetOutputFile opens the
// encoder).
TEST_P(TOfferedInfoTest, EveryListedRateOpensWithEveryListedEncoder) {
    testing_support::TTempDir temp;
    const TVideoOutputInfo info(GetParam());
    TFFEncoder encoder;
    // The frameinput format must be registered before AddTask can open a "frameinput" input.
    register_frameinput();
    FFLoggerNeeded();
    TBarsInput input(64, 48, 1);
    const std::string file = temp.File(std::string("out") + VideoFormatInfo(GetParam()).Ext);
    for (const std::string& videoEncoder : Items(info.AvailableVideoEncoder))
        for (const std::string& rate : Items(info.AvailableFPS)) {
            TInputOptions inputOptions;
            inputOptions.FileFormat = "frameinput";
            const int task =
                encoder.AddTask(JobInputName(input.Adapter, std::stoi(rate), 64, 48), inputOptions);
            ASSERT_GE(task, 0) << encoder.LastErrorMessage();
            EXPECT_TRUE(encoder.SetOutputFile(
                task, file, JobOutputOptions(encoder, GetParam(), 64, 48, 400000, videoEncoder)))
                << videoEncoder << " at " << rate << ": " << encoder.LastErrorMessage();
            encoder.ClearTasks();
        }
}

TEST_P(TOfferedInfoTest, EveryListedEncoderWritesAFileThatReadsBackCleanly) {
    if (!HaveFFmpegTools())
        GTEST_SKIP() << "ffmpeg and ffprobe are needed";
    testing_support::TTempDir temp;
    FFLoggerNeeded();
    const TVideoOutputInfo info(GetParam());
    for (const std::string& videoEncoder : Items(info.AvailableVideoEncoder)) {
        const std::string file =
            temp.File(std::string(videoEncoder) + VideoFormatInfo(GetParam()).Ext);
        TEncodeCase encodeCase;
        encodeCase.Format = GetParam();
        encodeCase.Frames = 5;
        // Encodes five frames at the default rate; the frame count from ffprobe must come back as
        // exactly "5".
        encodeCase.Rate = std::stoi(info.DefFPS);
        encodeCase.VideoEncoder = videoEncoder;
        TLogCapture log;
        EXPECT_EQ(EncodeBars(file, encodeCase).Error, "") << videoEncoder;
        // TLogCapture gathers engine log lines, so any warning from the encode fails the case even
        // when it succeeds.
        EXPECT_TRUE(log.Lines(kFFLogWarning).empty()) << videoEncoder;
        EXPECT_EQ(ReadBackErrors(file), "") << videoEncoder;
        EXPECT_EQ(Probe(file, "stream=nb_read_frames", true)["streams.stream.0.nb_read_frames"],
                  "5")
            << videoEncoder;
    }
}

INSTANTIATE_TEST_SUITE_P(Offered, TOfferedInfoTest, testing::ValuesIn(OfferedVideoFormats()),
                         [](const auto& info) {
                             // Test names use VideoFormatName without its first two characters.
                             return std::string(VideoFormatName(info.param)).substr(2);
                         });

// Both MPEG-2 variants offer the same whole rates; only the defaults differ, 25 for PAL and 30 for
// NTSC.
TEST(VideoOutputInfo, Mpeg2OffersOnlyTheStandardsWholeRates) {
    for (const TVideoFormat format : {TVideoFormat::vfMPEG2PAL, TVideoFormat::vfMPEG2NTSC})
        EXPECT_EQ(TVideoOutputInfo(format).AvailableFPS, "24;25;30;50;60");
    EXPECT_EQ(TVideoOutputInfo(TVideoFormat::vfMPEG2PAL).DefFPS, "25");
    EXPECT_EQ(TVideoOutputInfo(TVideoFormat::vfMPEG2NTSC).DefFPS, "30");
}

// Bitrate must rise strictly with quality, never drop with size, rise with rate, treat custom as
// middle and stay positive even for zero or negative input.
TEST(VideoOutputInfo, VBitrateGrowsWithQualitySizeAndRate) {
    const TVQuality qualities[] = {TVQuality::vqLow, TVQuality::vqMiddle, TVQuality::vqHigh};
    const std::pair<int, int> sizes[] = {{160, 120}, {320, 240}, {640, 480}, {1280, 720}};
    for (const TVideoFormat format : OfferedVideoFormats()) {
        const TVideoOutputInfo info(format);
        for (const auto& [width, height] : sizes)
            for (int q = 1; q < 3; ++q)
                EXPECT_GT(info.VBitrate(width, height, 25, qualities[q]),
                          info.VBitrate(width, height, 25, qualities[q - 1]))
                    << VideoFormatName(format) << " " << width;
        for (size_t s = 1; s < std::size(sizes); ++s)
            for (const TVQuality quality : qualities)
                EXPECT_GE(info.VBitrate(sizes[s].first, sizes[s].second, 25, quality),
                          info.VBitrate(sizes[s - 1].first, sizes[s - 1].second, 25, quality));
        EXPECT_GT(info.VBitrate(320, 240, 30, TVQuality::vqMiddle),
                  info.VBitrate(320, 240, 15, TVQuality::vqMiddle));
        EXPECT_EQ(info.VBitrate(320, 240, 25, TVQuality::vqCustom),
                  info.VBitrate(320, 240, 25, TVQuality::vqMiddle));
        EXPECT_GT(info.VBitrate(0, -5, 0, TVQuality::vqLow), 0);
    }
}

TEST(VideoOutputInfo, OlderCodecsGetMoreBitsThanH264) {
    EXPECT_GT(TVideoOutputInfo(TVideoFormat::vfAVI).VBitrate(320, 240, 25, TVQuality::vqMiddle),
              TVideoOutputInfo(TVideoFormat::vfMP4).VBitrate(320, 240, 25, TVQuality::vqMiddle));
}

// Matching ignores case, codec names pass through unchanged, and unknown or empty names come back
// as given.
TEST(VideoOutputInfo, VideoEncoderCodeTranslatesDisplayNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"H.264", "libx264"},
        {"h.264", "libx264"},
        {"MPEG-4", "mpeg4"},
        {"WMV 8", "wmv2"},
        {"MPEG-2", "mpeg2video"},
        {"Sorenson H.263", "flv"},
        {"libx264", "libx264"},
        {"", ""},
        {"Unknown Codec", "Unknown Codec"},
    };
    for (const auto& [display, codec] : cases)
        EXPECT_EQ(VideoEncoderCode(display), codec) << display;
    EXPECT_EQ(VideoEncoderDisplayName("mpeg2video"), "MPEG-2");
}

TEST(VideoOutputInfo, LoadAVLibFindsEverythingTheOfferedFormatsNeed) {
    EXPECT_TRUE(MissingAVComponents().empty());
    TFFEncoder encoder;
    // Succeeds even for a folder that doesn't exist, and leaves no error message behind.
    EXPECT_TRUE(encoder.LoadAVLib("/nonexistent/resource/FFDLL/"));
    EXPECT_EQ(encoder.LastErrorMessage(), "");
}

} // namespace
