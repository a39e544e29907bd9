#pragma once

#include "loopconv/ConvertFlags.h"
#include "loopconv/Export.h"
#include "loopconv/SafeThread.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace loopconv {

class TBaseImage2Video;
class TGIFSubImage;

// Converts the tasks of one run one after another on a background thread, asks
// before overwriting, stops at the first error and reports through posted
// messages.
class LOOPCONV_API TConvertThreadV : public TSafeThread {
public:
    // Copies every record; the caller may free its own at once. Start() runs the
    // thread.
    TConvertThreadV(const std::vector<const TConvertFlagV*>& tasks, const TConfigFlagV& config);
    ~TConvertThreadV() override;

    void Cancel() { Terminate(); }
    int TaskCount() const { return static_cast<int>(FTasks.size()); }
    int CurrentIndex() const { return FCurrentIndex; }
    std::string ErrorText() const;
    // Worker thread: asks the program (on the main thread) whether fileName may be
    // overwritten, as before a task; the answer counts for the rest of the run.
    TOverwriteFlag AskOverwrite(const std::string& fileName);

    // A frame's first decoding needs no main thread here, nor does a copy of its mask: the
    // GIF layer makes both while loading, on any thread.
    void CallSynSubImageBitmap(TGIFSubImage& frame);

protected:
    void SafeExecute() override;
    void DoThreadError(const std::string& message) override;

private:
    // True when the task may be written: no file there, or the answer allows it. mayReplace
    // tells whether a file at DestFile may be replaced when the output is finished.
    bool MayWrite(const TConvertFlagV& task, bool& cancelRun, bool& mayReplace);
    void SynAskOverWrite(const std::string& fileName);
    // Runs one task; false when it wrote nothing (its file was kept, or it failed).
    bool RunTask(const TConvertFlagV& task, int kind, bool mayReplace);
    // kind: the source's TImageKind, from the checks before the task.
    std::unique_ptr<TBaseImage2Video> CreateJob(const TConvertFlagV& task, int kind);
    void SetErrorText(const std::string& text);
    void PostErrMessage();
    void PostFinishMessage(int converted, int first);

    std::vector<TConvertFlagV> FTasks;
    TOverwriteFlag FOverwriteAnswer = TOverwriteFlag::owOverwrite;
    TConfigFlagV FConfig;
    std::atomic<int> FCurrentIndex{0};
    mutable std::mutex FErrorLock;
    std::string FErrorText;
};

} // namespace loopconv
