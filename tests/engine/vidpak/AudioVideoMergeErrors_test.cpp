// Failures: told through OnError with the file and FFmpeg's text; nothing left behind, and an
// existing output file survives.

#include "AudioVideoMergeFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace loopconv;
using namespace merge_test;

namespace {

// One way to break an otherwise valid merge. Spoil edits the options that TMergeScene filled in,
// and every string in Expected must appear in the single error reported.
struct TErrorCase {
    const char* Name;
    std::function<void(const TMergeScene&, TAVMergeOption&)> Spoil;
    std::vector<std::string> Expected; // parts of the error text
};

// Most Expected entries end the file name with a closing double quote, so the message must quote
// the path.
const TErrorCase kErrorCases[] = {
    {"MissingMusic",
     [](const TMergeScene& s, TAVMergeOption& o) { o.AudioFiles = {s.Dir.File("gone.mp3")}; },
     {"Cannot open music file", "gone.mp3\"", "No such file or directory"}},
    {"MissingSecondMusicFile",
     [](const TMergeScene& s, TAVMergeOption& o) {
         // The first music file is valid, so the error must come from the second file and name it.
         o.AudioFiles = {s.Music, s.Dir.File("gone.wav")};
     },
     {"gone.wav\"", "No such file or directory"}},
    {"MusicThatIsNoMedia",
     [](const TMergeScene& s, TAVMergeOption& o) {
         const std::string text = "These are the words of a song, not its sound.\n";
         // A text file with an .mp3 extension. Only "music file" and the quoted name followed by
         // ": " are required in the message.
         testing_support::WriteBytes(s.Dir.File("lyrics.mp3"), {text.begin(), text.end()});
         o.AudioFiles = {s.Dir.File("lyrics.mp3")};
     },
     {"music file", "lyrics.mp3\": "}},
    {"MusicWithoutAudio",
     [](const TMergeScene& s, TAVMergeOption& o) { o.AudioFiles = {s.Video}; },
     {"No audio stream", "video.mp4\"", "Stream not found"}},
    {"NoMusicFile",
     [](const TMergeScene&, TAVMergeOption& o) { o.AudioFiles.clear(); },
     {"No music file"}},
    {"MissingVideo",
     [](const TMergeScene& s, TAVMergeOption& o) { o.VideoFile = s.Dir.File("gone.mp4"); },
     {"Cannot open video file", "gone.mp4\"", "No such file or directory"}},
    {"VideoWithoutVideoStream",
     [](const TMergeScene& s, TAVMergeOption& o) { o.VideoFile = s.Music; },
     {"No video stream", "music.wav\"", "Stream not found"}},
    {"OutputFolderMissing",
     [](const TMergeScene& s, TAVMergeOption& o) { o.OutputFile = s.Dir.File("no/out.mp4"); },
     {"Cannot write", "no/out.mp4\"", "No such file or directory"}},
    {"OutputFolderIsAFile",
     [](const TMergeScene& s, TAVMergeOption& o) { o.OutputFile = s.Music + "/out.mp4"; },
     {"Cannot write", "music.wav/out.mp4\"", "Not a directory"}},
    // Fails only at the last step, when the finished file takes the output's name.
    {"OutputIsAFolder",
     [](const TMergeScene& s, TAVMergeOption& o) {
         // A folder sits where the output file should go.
         std::filesystem::create_directory(s.Dir.File("folder.mp4"));
         o.OutputFile = s.Dir.File("folder.mp4");
     },
     {"Cannot write", "folder.mp4\"", "Is a directory"}},
    {"FormatWithoutMuxer",
     [](const TMergeScene&, TAVMergeOption& o) {
         // vfGIF is chosen as the output format, and the error must name it.
         o.VideoConfig.VideoFormat = static_cast<uint8_t>(TVideoFormat::vfGIF);
     },
     {"vfGIF"}},
};

// Gives gtest the case's Name when it prints a parameter, instead of the raw bytes of a struct
// holding a std::function.
void PrintTo(const TErrorCase& c, std::ostream* out) {
    *out << c.Name;
}

class AudioVideoMergeErrors : public testing::TestWithParam<TErrorCase> {};

TEST_P(AudioVideoMergeErrors, ReportsOnceAndLeavesTheFolderAsItWas) {
    const TErrorCase& c = GetParam();
    TMergeScene scene;
    TAudioVideoMerge merge;
    scene.Fill(merge.Options());
    c.Spoil(scene, merge.Options());
    // The snapshot is taken after Spoil because some cases create files (lyrics.mp3, folder.mp4).
    // Those are part of "before", not leftovers.
    const std::vector<std::string> filesBefore = FolderFiles(scene.Dir.Path());
    TMergeEvents events;
    events.Attach(merge.Options());

    // Events are attached only after the snapshot. StartMerge must return false and call OnError
    // exactly once.
    EXPECT_FALSE(merge.StartMerge());
    ASSERT_EQ(events.Errors.size(), 1u);
    for (const std::string& part : c.Expected)
        EXPECT_NE(events.Errors[0].find(part), std::string::npos)
            << "\"" << part << "\" not in: " << events.Errors[0];
    // Progress may have started, but a failed merge must never report 100.
    EXPECT_TRUE(events.Progress.empty() || events.Progress.back() < 100);
    EXPECT_EQ(FolderFiles(scene.Dir.Path()), filesBefore);
    // The existing out.mp4 must still hold "old", even in the case where the output points
    // elsewhere.
    EXPECT_EQ(testing_support::ReadBytes(scene.Output), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

// Each case is named by its Name, for example
// Cases/AudioVideoMergeErrors.ReportsOnceAndLeavesTheFolderAsItWas/MissingMusic.
INSTANTIATE_TEST_SUITE_P(Cases, AudioVideoMergeErrors, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
