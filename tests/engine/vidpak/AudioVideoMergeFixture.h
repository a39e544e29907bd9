#pragma once

// Inputs and checks for the merge tests: videos and MP3s made with the ffmpeg command line,
// WAVs written here, results read back with ffprobe.

#include "TestGif.h"
#include "vidpak/AudioVideoMerge.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace merge_test {

struct TCommandResult {
    int ExitCode = -1;
    std::string Output; // standard output and standard error
};
TCommandResult RunCommand(const std::string& command);
std::string Quote(const std::string& text);

// A video of the format's muxer and video codec, tagged BT.709 limited range.
void MakeVideo(loopconv::TVideoFormat format, const std::string& path, int frames, int rate);
// A 16-bit PCM sine.
void WriteSineWav(const std::string& path, double seconds, int sampleRate, int channels,
                  double amplitude);
// A mono 44.1 kHz sine at amplitude 1/8, coded as the extension says (.mp3, .wma).
void MakeQuietMusic(const std::string& path, double seconds);

// key=value pairs of ffprobe's -show_entries for one stream ("v:0", "a:0").
std::map<std::string, std::string> ProbeStream(const std::string& file, const std::string& stream);
double ProbeFormatDuration(const std::string& file);
int CountPackets(const std::string& file, const std::string& stream);
// From the first packet's start to the last packet's end, in seconds.
double PacketSpan(const std::string& file, const std::string& stream);
// RMS level (0..1) of the first audio stream, mono, per window of windowSeconds.
std::vector<double> AudioLevels(const std::string& file, double windowSeconds);
// Types of the top-level boxes of an MP4/MOV file, in file order.
std::vector<std::string> TopLevelBoxes(const std::string& file);
// What `ffmpeg -v error` prints while decoding the whole file.
std::string DecodeErrors(const std::string& file);

// Names of the files in a folder, sorted.
std::vector<std::string> FolderFiles(const std::string& folder);

// Collects FFmpeg's log messages of error level and worse while it lives.
class TFFErrorCapture {
public:
    TFFErrorCapture();
    ~TFFErrorCapture();
    std::vector<std::string> Errors() const;
};

// A merger's events, recorded.
struct TMergeEvents {
    std::vector<int> Progress;
    std::vector<std::string> Errors;
    void Attach(loopconv::TAVMergeOption& options);
};

// A fresh folder with a 2 s MP4 video (video.mp4), a 0.7 s WAV (music.wav) and an existing
// out.mp4 holding "old".
struct TMergeScene {
    TMergeScene();
    testing_support::TTempDir Dir;
    std::string Video;
    std::string Music;
    std::string Output;
    // Options that merge Music under Video into Output as MP4.
    void Fill(loopconv::TAVMergeOption& options) const;
};

} // namespace merge_test
