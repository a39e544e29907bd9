#pragma once

#include "loopconv/VideoFormat.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AVStream;

namespace loopconv {

class TLog;
class TMergeOutput;
class TMergeVideoInput;

struct TAVMergeOption {
    std::string VideoFile;
    std::vector<std::string> AudioFiles; // played one after another
    std::string OutputFile;
    // VideoFormat selects the muxer and the audio codec; AudioBitrate, SampleRate and Channels
    // describe the audio (see ChooseMusicSettings for the limits applied).
    TVideoOutputConfig VideoConfig;
    bool MusicLoop = false; // repeat the music until the video ends
    std::function<void(uint8_t percent)> OnProgress;
    std::function<void(const std::string& text)> OnError;
    std::shared_ptr<TLog> Log;
};

void CopyAVMOption(const TAVMergeOption& from, TAVMergeOption& to);

// Puts music under a finished video: the video stream is copied as it is, the music decoded,
// resampled, encoded with the format's audio codec and cut at the video's end.
class TAudioVideoMerge {
public:
    TAVMergeOption& Options() { return FOptions; }

    // Blocks until the output file is written. False after a failure, which OnError has been
    // told, or after Stop (OnError is not called then). Either way no output file is left and
    // an existing one is untouched. Exceptions thrown by OnProgress leave through here.
    bool StartMerge();
    // Thread-safe; StartMerge returns false soon after. Stays in effect for this merger.
    void Stop() { FStopped = true; }

private:
    bool Merge();
    // Copies the video packets into output, the music encoded up to each packet's time first;
    // false when stopped.
    bool CopyVideo(TMergeVideoInput& video, const AVStream& videoOut, TMergeOutput& output,
                   const std::function<void(int64_t timeUs)>& audioUntil);
    void ReportProgress(int percent);
    void LogLine(const std::string& text) const;

    TAVMergeOption FOptions;
    std::atomic<bool> FStopped{false};
    int FLastPercent = -1;
};

} // namespace loopconv
