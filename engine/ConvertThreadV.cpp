#include "ConvertThreadV.h"

#include "BaseImage2Video.h"
#include "Gif2Video.h"
#include "GifCompositor.h"
#include "Image2Video.h"
#include "gifpak/GifImage.h"
#include "util/EngineError.h"
#include "util/FileUtils.h"
#include "util/ImageType.h"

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

void TConvertThreadV::CallSynSubImageBitmap(TGIFSubImage& frame) {
    // The first use of a frame happens on the main thread. Our GIF layer decodes a frame from
    // the file where it is drawn (the encoder's producer thread, or the job's thread), so the
    // call only touches the frame: decoding or making its 32-bit bitmap here would put the
    // work on the main thread and keep pixels of every frame alive for the whole job.
    Synchronize([&frame] { (void)frame.Transparent(); });
}

std::unique_ptr<TMask> TConvertThreadV::CallSynMakeCopySubMask(TGIFSubImage& frame) {
    std::unique_ptr<TMask> mask;
    Synchronize([&] { mask = MakeCopySubMask(frame); });
    return mask;
}

void TConvertThreadV::SynAskOverWrite() {
    if (FConfig.OnOverwritePrompt)
        FOverwriteAnswer = FConfig.OnOverwritePrompt(FTasks[FCurrentIndex].DestFile);
}

bool TConvertThreadV::MayWrite(const TConvertFlagV& task, bool& cancelRun) {
    cancelRun = false;
    // A folder at DestFile (image sequences) is never asked about.
    if (FOverwriteAnswer == TOverwriteFlag::owOverwriteAll || !FileExists(task.DestFile))
        return true;
    Synchronize([this] { SynAskOverWrite(); });
    if (FOverwriteAnswer == TOverwriteFlag::owCancel) {
        cancelRun = true;
        return false;
    }
    return FOverwriteAnswer != TOverwriteFlag::owNo;
}

std::unique_ptr<TBaseImage2Video> TConvertThreadV::CreateJob(const TConvertFlagV& task) {
    std::unique_ptr<TBaseImage2Video> job;
    if (ImageType(task.SrcFile) == ikGIF)
        job = std::make_unique<TGif2Video>(task, FConfig);
    else
        job = std::make_unique<TImage2Video>(task, FConfig);
    job->SetOwnerThread(this);
    return job;
}

void TConvertThreadV::SafeExecute() {
    int converted = 0;
    int first = -1;
    for (int i = 0; i < TaskCount(); ++i) {
        FCurrentIndex = i;
        const TConvertFlagV& task = FTasks[static_cast<size_t>(i)];
        bool cancelRun = false;
        if (!MayWrite(task, cancelRun)) {
            if (cancelRun)
                break;
            continue;
        }
        auto job = CreateJob(task);
        if (FConfig.ConvertMode == TConvertMode::cmImageSerial) {
            job->ConvertToImageSerial();
        } else {
            job->ConvertToVideo();
            SetErrorText(job->ErrorText());
            if (!ErrorText().empty()) {
                PostErrMessage();
                break;
            }
            job->PostSuccessMessage();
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
