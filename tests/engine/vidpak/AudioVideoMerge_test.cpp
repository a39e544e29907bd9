// How long the merged audio runs and what plays when: loop, no loop, several files, long music.

#include "AudioVideoMergeFixture.h"

#include <gtest/gtest.h>

using namespace loopconv;
using namespace merge_test;
using testing_support::TTempDir;

namespace {

// Checks that merging music into a video gives an audio stream that lasts as long as the music
// plays, while the output keeps the video's own duration. Each case is run once for MP4 and once
// for MPEG-2 PAL. The looped and cut cases expect 2.0 seconds of audio, which puts the video's end
// at 2 seconds. Each test writes one audio file per entry, runs StartMerge, and measures the audio
// packet span. It then reads the loudness of 0.1 s windows, which Classify maps to Silent, Quiet
// or Loud, so the level heard at a given time shows which file is playing there.
enum class TLevel { Silent, Quiet, Loud };

// The WAV is a loud sine (amplitude 1/2), MP3 and WMA quiet ones (1/8): the levels tell them
// apart.
struct TMusicCase {
    const char* Name;
    // Entries play in this order, and a zero-second entry writes a file with no samples.
    std::vector<std::pair<const char*, double>> Files; // "wav", "mp3" or "wma"; seconds
    bool Loop;
    // The expected span of the output's first audio stream, checked to within 0.05 s.
    double AudioSeconds;
    // Each pair gives the expected level of the 0.1 s window that starts at that second.
    std::vector<std::pair<double, TLevel>> LevelAt; // window start in seconds
};

// Worked case: a 0.7 s WAV followed by a 0.5 s MP3 makes 1.2 s of audio. The window at 0.9 s falls
// 0.2 s into the MP3 and reads Quiet, and 1.5 s is past the end and reads Silent. With looping,
// 1.5 s is 0.3 s into the second pass and reads Loud again.
const TMusicCase kMusicCases[] = {
    {"LoopedMusicRepeatsToTheVideosEnd",
     {{"mp3", 0.7}},
     true,
     2.0,
     {{0.2, TLevel::Quiet}, {1.0, TLevel::Quiet}, {1.8, TLevel::Quiet}}},
    {"UnloopedMusicStopsWhereItEnds",
     {{"mp3", 0.7}},
     false,
     0.7,
     {{0.2, TLevel::Quiet}, {1.0, TLevel::Silent}}},
    {"FilesPlayOneAfterAnother",
     {{"wav", 0.7}, {"mp3", 0.5}},
     false,
     1.2,
     {{0.2, TLevel::Loud}, {0.9, TLevel::Quiet}, {1.5, TLevel::Silent}}},
    {"LoopStartsOverFromTheFirstFile",
     {{"wav", 0.7}, {"mp3", 0.5}},
     true,
     2.0,
     {{0.2, TLevel::Loud}, {0.9, TLevel::Quiet}, {1.5, TLevel::Loud}}},
    {"WmaMusic", {{"wma", 0.7}}, false, 0.7, {{0.2, TLevel::Quiet}, {1.0, TLevel::Silent}}},
    // A loop over music without a single sample must end, not spin.
    {"EmptyMusicLoopsNoFurther", {{"wav", 0.0}}, true, 0.0, {{0.2, TLevel::Silent}}},
    {"LongMusicIsCutAtTheVideosEnd", {{"wav", 3.0}}, false, 2.0, {{1.8, TLevel::Loud}}},
};

// Lets gtest print a case by its name instead of dumping its bytes in failure messages.
void PrintTo(const TMusicCase& c, std::ostream* out) {
    *out << c.Name;
}

TLevel Classify(const std::vector<double>& levels, double windowStart) {
    // Rounds to the nearest window index so that floating error cannot drop a window: 0.2 gives
    // 2.5, which truncates to 2, and 1.8 gives 18.5, which truncates to 18.
    const auto index = static_cast<size_t>(windowStart * 10 + 0.5);
    // A window beyond the measured levels counts as silence instead of reading out of range.
    const double level = index < levels.size() ? levels[index] : 0.0;
    // The 1/2 sine lies above 0.15, the 1/8 sines lie between 0.02 and 0.15, and anything below
    // 0.02 is silence.
    return level > 0.15 ? TLevel::Loud : level > 0.02 ? TLevel::Quiet : TLevel::Silent;
}

// AAC takes a short last frame; AC-3 needs whole frames, padded or dropped at the end.
const TVideoFormat kFormats[] = {TVideoFormat::vfMP4, TVideoFormat::vfMPEG2PAL};

// Each test runs over the cross product of kFormats and kMusicCases.
class AudioVideoMergeMusic : public testing::TestWithParam<std::tuple<TVideoFormat, TMusicCase>> {};

TEST_P(AudioVideoMergeMusic, AudioRunsAsLongAsTheMusicPlaysAndTheVideoLasts) {
    const auto& [format, c] = GetParam();
    TTempDir dir;
    const std::string ext = VideoFormatInfo(format).Ext;
    const std::string video = dir.File("video" + ext);
    const std::string output = dir.File("out" + ext);
    MakeVideo(format, video, 50, 25);
    TAudioVideoMerge merge;
    TAVMergeOption& options = merge.Options();
    for (size_t i = 0; i < c.Files.size(); ++i) {
        const auto& [kind, seconds] = c.Files[i];
        const std::string file = dir.File(std::to_string(i) + "." + kind);
        // The WAV is written directly at 44100 Hz in stereo, while the output asks for 48000 Hz
        // below. Other kinds come from MakeQuietMusic.
        if (std::string(kind) == "wav")
            WriteSineWav(file, seconds, 44100, 2, 0.5);
        else
            MakeQuietMusic(file, seconds);
        // The push order is the order in which the merge plays the files.
        options.AudioFiles.push_back(file);
    }
    options.VideoFile = video;
    options.OutputFile = output;
    options.VideoConfig.VideoFormat = static_cast<uint8_t>(format);
    options.VideoConfig.SampleRate = 48000;
    options.VideoConfig.Channels = 2;
    options.VideoConfig.AudioBitrate = 128000;
    options.MusicLoop = c.Loop;
    // Collects the merge's error events so that a failed StartMerge prints them.
    TMergeEvents events;
    events.Attach(options);
    // Catches FFmpeg error lines raised during the merge, and the test expects there to be none.
    TFFErrorCapture capture;

    ASSERT_TRUE(merge.StartMerge()) << testing::PrintToString(events.Errors);
    EXPECT_TRUE(capture.Errors().empty()) << testing::PrintToString(capture.Errors());
    EXPECT_NEAR(PacketSpan(output, "a:0"), c.AudioSeconds, 0.05);
    // Music that is longer, shorter or empty must not change the length of the container.
    EXPECT_NEAR(ProbeFormatDuration(output), ProbeFormatDuration(video), 0.05);
    const std::vector<double> levels = AudioLevels(output, 0.1);
    for (const auto& [start, level] : c.LevelAt)
        EXPECT_EQ(Classify(levels, start), level) << "at " << start << " s";
    // The output must also decode end to end without any error text.
    EXPECT_EQ(DecodeErrors(output), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioVideoMergeMusic,
                         testing::Combine(testing::ValuesIn(kFormats),
                                          testing::ValuesIn(kMusicCases)),
                         [](const auto& info) {
                             // The test name joins the format name and the case name, and both
                             // consist only of characters that gtest accepts.
                             return std::string(VideoFormatName(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).Name;
                         });

} // namespace
