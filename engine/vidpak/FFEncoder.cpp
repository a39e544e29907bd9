/*
 * Collects encode tasks and runs them one after another on the caller's thread. AddTask and
 * SetOutputFile validate their input and report failures through FLastError and their return value
 * instead of throwing. Start runs the tasks from a given index and turns encoder errors into
 * FLastError. It then clears every task and the stop flag and calls OnTerminate. Stop may come
 * from another thread: it sets a flag the tasks poll and wakes the pipeline currently published
 * under FRunLock.
 */
#include "vidpak/FFEncoder.h"

#include "loopconv/VideoFormat.h"
#include "vidpak/AVLib.h"
#include "vidpak/EncodeError.h"
#include "vidpak/EncodeTask.h"
#include "vidpak/FrameInputAdapter.h"
#include "vidpak/FramePipeline.h"

extern "C" {
#include <libavutil/log.h>
}

namespace loopconv {

TFFEncoder::TFFEncoder() = default;

TFFEncoder::~TFFEncoder() = default;

// The folder is ignored; the check is made against the FFmpeg libraries already linked.
bool TFFEncoder::LoadAVLib(const std::string& /*folder*/) {
    const std::vector<std::string> missing = MissingAVComponents();
    if (missing.empty())
        return true;
    std::string list;
    for (const std::string& item : missing)
        list += (list.empty() ? "" : ", ") + item;
    FLastError = "The FFmpeg libraries lack what the video formats need: " + list;
    return false;
}

void TFFEncoder::ClearTasks() {
    FTasks.clear();
    // A new batch starts without a stop left over from an earlier run.
    FStopRequested.store(false);
}

void TFFEncoder::InitInputOptions(TInputOptions& options) const {
    options = TInputOptions{};
}

void TFFEncoder::InitOutputOptions(TOutputOptions& options) const {
    options = TOutputOptions{};
    options.Preset = kDefaultPresetName;
}

int TFFEncoder::AddTask(const std::string& inputName, const TInputOptions& options) {
    try {
        if (options.FileFormat != kFrameInputFormat)
            throw EEncodeError("Unknown input format \"" + options.FileFormat + "\"");
        if (!IsFrameInputRegistered())
            throw EEncodeError(std::string("The input format \"") + kFrameInputFormat +
                               "\" is not registered");
        const TFrameInputName name = ParseFrameInputName(inputName);
        if (!FindFrameInputAdapter(name.Adapter))
            throw EEncodeError("No frame input has the number " + std::to_string(name.Adapter));
        // A task's index is its position in FTasks, and indices stay stable because RemoveTask
        // only empties a slot.
        FTasks.push_back(std::make_unique<TEncodeTask>(name));
        return static_cast<int>(FTasks.size()) - 1;
    } catch (const EConvertError& error) {
        FLastError = error.what();
        return -1;
    }
}

TEncodeTask* TFFEncoder::TaskAt(int task) const {
    if (task < 0 || static_cast<size_t>(task) >= FTasks.size())
        return nullptr;
    return FTasks[static_cast<size_t>(task)].get();
}

bool TFFEncoder::SetOutputFile(int task, const std::string& file, const TOutputOptions& options) {
    TEncodeTask* encodeTask = TaskAt(task);
    if (!encodeTask) {
        FLastError = "There is no task " + std::to_string(task);
        return false;
    }
    try {
        encodeTask->SetOutput(file, options);
        return true;
    } catch (const EConvertError& error) {
        FLastError = error.what();
        return false;
    }
}

void TFFEncoder::RemoveTask(int task) {
    // The slot is reset rather than erased so later indices stay valid; RunTasks skips empty
    // slots.
    if (TaskAt(task))
        FTasks[static_cast<size_t>(task)].reset();
}

void TFFEncoder::Stop() {
    // The flag is set before the lock is taken. A pipeline published after this point sees the
    // flag in PublishPipeline and stops at once, and one already published is stopped here.
    FStopRequested.store(true);
    std::lock_guard guard(FRunLock);
    if (FRunning)
        FRunning->RequestStop();
}

void TFFEncoder::PublishPipeline(TFramePipeline* pipeline) {
    std::lock_guard guard(FRunLock);
    FRunning = pipeline;
    if (pipeline && FStopRequested.load())
        pipeline->RequestStop();
}

bool TFFEncoder::Start(int firstTask) {
    FLastError.clear();
    std::exception_ptr escaped;
    try {
        RunTasks(firstTask);
    } catch (const EEncodeError& error) {
        FLastError = error.what();
    } catch (...) {
        escaped = std::current_exception();
    }
    // A stop that caused no other error is reported as a user cancel, so Start returns false.
    if (FStopRequested.load() && FLastError.empty())
        FLastError = kUserCancel;
    // Tasks run once: after Start, whether it succeeded or not, they must be added again.
    FTasks.clear();
    FStopRequested.store(false);
    // OnTerminate runs before an escaped exception, such as one thrown by a frame or progress
    // handler, is rethrown.
    if (OnTerminate)
        OnTerminate(*this);
    if (escaped)
        std::rethrow_exception(escaped);
    return FLastError.empty();
}

void TFFEncoder::RunTasks(int firstTask) {
    // A negative firstTask starts at 0.
    for (size_t index = static_cast<size_t>(std::max(firstTask, 0)); index < FTasks.size();
         ++index) {
        // Checked between tasks; within a task the pipeline watches the same flag.
        if (FStopRequested.load())
            return;
        if (FTasks[index])
            RunTask(static_cast<int>(index));
    }
}

void TFFEncoder::RunTask(int index) {
    TEncodeTask& task = *FTasks[static_cast<size_t>(index)];
    if (!task.HasOutput())
        throw EEncodeError("Task " + std::to_string(index) + " has no output file");
    // The run holds FStopRequested by reference, so Stop reaches the task while it is running.
    TTaskRun run{index, FStopRequested,
                 [this](const TProgressInfo& info) {
                     if (OnProgress)
                         OnProgress(*this, info);
                 },
                 [this](TFramePipeline* pipeline) { PublishPipeline(pipeline); }};
    const TTaskResult result = task.Run(run);
    // The summary is logged only after a task completes, since Run rethrows on failure.
    if (LogTaskSummary)
        av_log(nullptr, AV_LOG_INFO, "Encoded %lld frames, %lld bytes into %s\n",
               static_cast<long long>(result.Frames), static_cast<long long>(result.FileSize),
               task.OutputFile().c_str());
}

} // namespace loopconv
