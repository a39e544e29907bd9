#include "loopconv/ConvertThreadV.h"

#include "BaseImage2Video.h"
#include "Gif2Video.h"
#include "Image2Video.h"
#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"
#include "loopconv/GifImage.h"
#include "loopconv/ImageType.h"
#include "loopconv/TaskFileChecks.h"
#include "loopconv/TempFiles.h"

namespace loopconv {

TConvertThreadV::TConvertThreadV(const std::vector<const TConvertFlagV*>& tasks,
                                 const TConfigFlagV& config)
    : FConfig(config) {
    FTasks.reserve(tasks.size());
    for (const TConvertFlagV* task : tasks)
        FTasks.push_back(*task);
}

TConvertThreadV::~TConvertThreadV() {
    WaitFor();
}

std::string TConvertThreadV::ErrorText() const {
    std::lock_guard guard(FErrorLock);
    return FErrorText;
}

void TConvertThreadV::SetErrorText(const std::string& text) {
    std::lock_guard guard(FErrorLock);
    FErrorText = text;
}

void TConvertThreadV::CallSynSubImageBitmap(TGIFSubImage& /*frame*/) {
    // Nothing to run on the main thread: our GIF layer decodes a frame where it is drawn (the
    // encoder's producer thread, or the job's thread). A round trip per frame would only make
    // the job wait for a busy main thread.
}

void TConvertThreadV::SynAskOverWrite(const std::string& fileName) {
    if (FConfig.OnOverwritePrompt)
        FOverwriteAnswer = FConfig.OnOverwritePrompt(fileName);
}

TOverwriteFlag TConvertThreadV::AskOverwrite(const std::string& fileName) {
    if (FOverwriteAnswer != TOverwriteFlag::owOverwriteAll)
        Synchronize([this, &fileName] { SynAskOverWrite(fileName); });
    return FOverwriteAnswer;
}

bool TConvertThreadV::MayWrite(const TConvertFlagV& task, bool& cancelRun, bool& mayReplace) {
    cancelRun = false;
    // Only a file the user was asked about (or all files) may be replaced; one that appears
    // while converting is asked about when the output is finished.
    mayReplace = FOverwriteAnswer == TOverwriteFlag::owOverwriteAll;
    // A folder at DestFile (image sequences) is never asked about.
    if (FOverwriteAnswer == TOverwriteFlag::owOverwriteAll || !FileExists(task.DestFile))
        return true;
    AskOverwrite(task.DestFile);
    if (FOverwriteAnswer == TOverwriteFlag::owCancel) {
        cancelRun = true;
        return false;
    }
    mayReplace = FOverwriteAnswer != TOverwriteFlag::owNo;
    return mayReplace;
}

std::unique_ptr<TBaseImage2Video> TConvertThreadV::CreateJob(const TConvertFlagV& task, int kind) {
    std::unique_ptr<TBaseImage2Video> job;
    if (kind == ikGIF)
        job = std::make_unique<TGif2Video>(task, FConfig);
    else
        job = std::make_unique<TImage2Video>(task, FConfig);
    job->SetOwnerThread(this);
    return job;
}

bool TConvertThreadV::RunTask(const TConvertFlagV& task, int kind, bool mayReplace) {
    auto job = CreateJob(task, kind);
    job->SetMayReplace(mayReplace);
    if (FConfig.ConvertMode == TConvertMode::cmImageSerial) {
        // The desktop program overwrites a sequence's files without asking.
        job->SetMayReplace(!FConfig.NeverReplace);
        job->ConvertToImageSerial();
        return true;
    }
    job->ConvertToVideo();
    SetErrorText(job->ErrorText());
    if (!ErrorText().empty()) {
        PostErrMessage();
        return false;
    }
    if (job->Kept())
        return false;
    job->PostSuccessMessage();
    return true;
}

void TConvertThreadV::SafeExecute() {
    int converted = 0;
    int first = -1;
    CheckDistinctOutputs(FTasks, FConfig.ConvertMode);
    for (int i = 0; i < TaskCount(); ++i) {
        FCurrentIndex = i;
        const TConvertFlagV& task = FTasks[static_cast<size_t>(i)];
        RemoveStaleTempFiles(FConfig.ConvertMode == TConvertMode::cmImageSerial
                                 ? task.DestFile
                                 : ExtractFilePath(task.DestFile));
        const int kind = CheckTaskFiles(task, FConfig.ConvertMode);
        bool cancelRun = false;
        bool mayReplace = false;
        if (!MayWrite(task, cancelRun, mayReplace)) {
            if (cancelRun)
                break;
            continue;
        }
        if (!RunTask(task, kind, mayReplace)) {
            if (!ErrorText().empty() || FOverwriteAnswer == TOverwriteFlag::owCancel)
                break;
            continue;
        }
        ++converted;
        if (first == -1)
            first = i;
    }
    const std::string error = ErrorText();
    if (!error.empty() && error != kUserCancel)
        return;
    PostFinishMessage(converted, first);
}

void TConvertThreadV::DoThreadError(const std::string& message) {
    SetErrorText(message);
    PostErrMessage();
}

void TConvertThreadV::PostErrMessage() {
    if (!FConfig.NotifyWnd)
        return;
    TEngineMessage message;
    message.Msg = FConfig.ErrorMsg;
    message.Text = ErrorText();
    message.LParam = FCurrentIndex;
    FConfig.NotifyWnd->PostEngineMessage(message);
}

void TConvertThreadV::PostFinishMessage(int converted, int first) {
    if (!FConfig.NotifyWnd)
        return;
    TEngineMessage message;
    message.Msg = FConfig.FinishMsg;
    message.WParam = converted;
    message.LParam = first;
    FConfig.NotifyWnd->PostEngineMessage(message);
}

} // namespace loopconv
