#pragma once

#include "vidpak/EncoderOptions.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace loopconv {

class TEncodeTask;
class TFramePipeline;

// Encodes "frameinput" tasks into video files over the linked FFmpeg. Set up tasks with
// ClearTasks, AddTask and SetOutputFile (jobs hold FF_Lock_Vidpak meanwhile), then Start.
// Every call reports failure by its result, with LastErrorMessage saying why; FFmpeg's log
// lines never decide an outcome (they go to the caller's TFFLogScope).
class TFFEncoder {
public:
    TFFEncoder();
    ~TFFEncoder();
    TFFEncoder(const TFFEncoder&) = delete;
    TFFEncoder& operator=(const TFFEncoder&) = delete;

    // An info-level line per finished task (frames, length, size) through av_log. Jobs that
    // keep their own log switch it off.
    bool LogTaskSummary = true;

    // The engine links the system's FFmpeg, so there is nothing to load from the folder:
    // true when the libraries match the headers we were built with and every codec and
    // muxer of the offered formats is there; otherwise false, and LastErrorMessage names
    // what is missing.
    bool LoadAVLib(const std::string& folder);

    void ClearTasks();
    void InitInputOptions(TInputOptions& options) const;
    void InitOutputOptions(TOutputOptions& options) const;
    // Task index, or -1 when the input name is malformed or names no registered adapter.
    int AddTask(const std::string& inputName, const TInputOptions& options);
    // Checks the options, that the file can be written, and opens the encoder; writes
    // nothing yet. False on error.
    bool SetOutputFile(int task, const std::string& file, const TOutputOptions& options);
    // The slot stays empty; the indices of other tasks do not change.
    void RemoveTask(int task);

    // Runs the tasks from firstTask on, in the calling thread, and consumes them. True when
    // every output was written, flushed and closed without error; false when one failed or
    // Stop was called (LastErrorMessage: the failure, or kUserCancel). OnReadFrame runs on a
    // second thread meanwhile (TFrameInputAdapter). An exception from a handler leaves Start
    // after the output has been closed.
    bool Start(int firstTask);
    // Ends Start soon, from any thread; the file written so far is closed properly.
    void Stop();

    const std::string& LastErrorMessage() const { return FLastError; }

    // Both run on the thread that called Start.
    std::function<void(TFFEncoder&, const TProgressInfo&)> OnProgress;
    std::function<void(TFFEncoder&)> OnTerminate;

private:
    TEncodeTask* TaskAt(int task) const;
    void RunTasks(int firstTask);
    void RunTask(int index);
    void PublishPipeline(TFramePipeline* pipeline);

    std::vector<std::unique_ptr<TEncodeTask>> FTasks;
    std::string FLastError;
    std::atomic<bool> FStopRequested{false};
    std::mutex FRunLock; // guards FRunning against Stop from other threads
    TFramePipeline* FRunning = nullptr;
};

} // namespace loopconv
