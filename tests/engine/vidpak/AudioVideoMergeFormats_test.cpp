// Every offered format: music merged under a stream-copied video, read back with ffprobe.

#include "AudioVideoMergeFixture.h"
#include "TestGif.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace loopconv;
using namespace merge_test;
using testing_support::TTempDir;

namespace {

// One format's case: what is requested, and what ffprobe must show after the merge adapts the
// request to the codec's and container's limits.
struct TFormatCase {
    TVideoFormat Format;
    int FrameRate;
    int SampleRate; // requested
    int Channels;
    int BitrateBps;         // requested
    const char* AudioCodec; // as ffprobe names it
    int ExpectedRate;
    int ExpectedBitrateBps; // 0: not fixed by the codec
    bool FastStart;         // index (moov) before the media data
};

void PrintTo(const TFormatCase& c, std::ostream* out) {
    *out << VideoFormatName(c.Format);
}

const TFormatCase kFormatCases[] = {
    {TVideoFormat::vfAVI, 25, 44100, 2, 128000, "mp3", 44100, 128000, false},
    // FLV can only say 44.1, 22.05 or 11.025 kHz for MP3.
    {TVideoFormat::vfFLV, 25, 48000, 2, 128000, "mp3", 44100, 128000, false},
    {TVideoFormat::vfMKV, 25, 48000, 1, 96000, "aac", 48000, 0, false},
    {TVideoFormat::vfMOV, 25, 44100, 2, 128000, "aac", 44100, 0, true},
    {TVideoFormat::vfMP4, 25, 22050, 2, 64000, "aac", 22050, 0, true},
    {TVideoFormat::vfM4V, 25, 44100, 2, 128000, "aac", 44100, 0, true},
    // WMA 2 refuses bit rates below 24 kbps; the merge raises it.
    {TVideoFormat::vfWMV, 25, 44100, 2, 16000, "wmav2", 44100, 24000, false},
    // AC-3 knows 32, 44.1 and 48 kHz only.
    {TVideoFormat::vfMPEG2PAL, 25, 22050, 2, 192000, "ac3", 32000, 192000, false},
    {TVideoFormat::vfMPEG2NTSC, 30, 48000, 1, 128000, "ac3", 48000, 128000, false},
};

class AudioVideoMergeFormats : public testing::TestWithParam<TFormatCase> {};

TEST_P(AudioVideoMergeFormats, CopiesTheVideoAndEncodesLoopedMusicToTheVideosEnd) {
    const TFormatCase& c = GetParam();
    TTempDir dir;
    // The files take the format's extension, so each case runs through its own muxer.
    const std::string ext = VideoFormatInfo(c.Format).Ext;
    const std::string video = dir.File("video" + ext);
    const std::string music = dir.File("music.wav");
    const std::string output = dir.File("out" + ext);
    // Two seconds of video at the case's rate: 50 frames at 25 fps, or 60 frames at 30 fps.
    MakeVideo(c.Format, video, 2 * c.FrameRate, c.FrameRate);
    // 0.7 s of music, shorter than the video. With MusicLoop it must repeat about three times to
    // fill 2 s, and in most cases it must also be resampled from 22.05 kHz.
    WriteSineWav(music, 0.7, 22050, 2, 0.5);
    testing_support::WriteBytes(output, {'o', 'l', 'd'});

    TAudioVideoMerge merge;
    TAVMergeOption& options = merge.Options();
    options.VideoFile = video;
    options.AudioFiles = {music};
    options.OutputFile = output;
    options.VideoConfig.VideoFormat = static_cast<uint8_t>(c.Format);
    options.VideoConfig.SampleRate = c.SampleRate;
    options.VideoConfig.Channels = c.Channels;
    options.VideoConfig.AudioBitrate = c.BitrateBps;
    options.MusicLoop = true;
    TMergeEvents events;
    events.Attach(options);
    // Constructing the capture hooks FFmpeg's log for the merge and for the checks that follow.
    TFFErrorCapture capture;

    ASSERT_TRUE(merge.StartMerge()) << testing::PrintToString(events.Errors);
    EXPECT_TRUE(events.Errors.empty());
    EXPECT_TRUE(capture.Errors().empty()) << testing::PrintToString(capture.Errors());
    // Only the three files: no temporary file is left beside the output.
    EXPECT_EQ(FolderFiles(dir.Path()),
              (std::vector<std::string>{"music.wav", "out" + ext, "video" + ext}));

    auto audio = ProbeStream(output, "a:0");
    EXPECT_EQ(audio["codec_name"], c.AudioCodec);
    EXPECT_EQ(audio["sample_rate"], std::to_string(c.ExpectedRate));
    EXPECT_EQ(audio["channels"], std::to_string(c.Channels));
    // The bit rate is checked only where the codec fixes it; AAC cases use 0 to skip the check.
    if (c.ExpectedBitrateBps) {
        EXPECT_EQ(audio["bit_rate"], std::to_string(c.ExpectedBitrateBps));
    }
    const auto videoIn = ProbeStream(video, "v:0");
    auto videoOut = ProbeStream(output, "v:0");
    // The video is stream-copied, so the codec, colour tags and packet count must match the input.
    for (const char* key :
         {"codec_name", "color_range", "color_space", "color_transfer", "color_primaries"})
        EXPECT_EQ(videoOut[key], videoIn.at(key)) << key;
    EXPECT_EQ(CountPackets(output, "v:0"), CountPackets(video, "v:0"));

    // The looped audio must span the video's 2 s within 0.1 s: cut at the video's end, not at a
    // multiple of 0.7.
    EXPECT_NEAR(PacketSpan(output, "a:0"), 2.0, 0.1);
    // The two-second video; program streams written by the ffmpeg tool read as shorter than
    // that (their last frame is unstamped), which the merge's output no longer does.
    EXPECT_NEAR(ProbeFormatDuration(output), 2.0, 0.1);
    EXPECT_EQ(DecodeErrors(output), "");
    if (c.FastStart) {
        const std::vector<std::string> boxes = TopLevelBoxes(output);
        // If moov or mdat is missing, find returns end(), and the comparison fails unless only
        // mdat is missing.
        const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
        EXPECT_LT(moov, std::find(boxes.begin(), boxes.end(), "mdat"))
            << testing::PrintToString(boxes);
    }

    ASSERT_FALSE(events.Progress.empty());
    // Progress never goes backwards and finishes at 100.
    EXPECT_TRUE(std::is_sorted(events.Progress.begin(), events.Progress.end()));
    EXPECT_EQ(events.Progress.back(), 100);
}

INSTANTIATE_TEST_SUITE_P(Offered, AudioVideoMergeFormats, testing::ValuesIn(kFormatCases),
                         [](const auto& info) {
                             // Each case is named after its format, for example
                             // Offered/AudioVideoMergeFormats.…/vfMP4.
                             return std::string(VideoFormatName(info.param.Format));
                         });

} // namespace
