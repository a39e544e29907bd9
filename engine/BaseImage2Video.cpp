/*
 * Holds the shared machinery of a job that encodes rendered frames into a video with the Vidpak
 * encoder, with an optional music merge. RunVideoConversion fixes the order: length and music
 * checks, then a temporary output beside the destination, then encoder set-up under the library
 * lock. Next comes the encode, in which the encoder pulls frames through FIAReadFrameYUV and
 * reports through VidpakProgress, then the merge as a second progress pass, and finally the
 * commit. Errors collect in FErrorText under FErrorLock; the first specific one is kept, with
 * temporary names rewritten to the destination.
 */
#include "BaseImage2Video.h"

#include "loopconv/BitmapStretch.h"
#include "loopconv/ConvertThreadV.h"
#include "loopconv/Duration.h"
#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"
#include "loopconv/FrameSize.h"
#include "loopconv/ImageFile.h"
#include "loopconv/Log.h"
#include "loopconv/TaskFileChecks.h"
#include "loopconv/TempFiles.h"
#include "loopconv/VideoOutputInfo.h"
#include "util/Progress.h"
#include "vidpak/AudioVideoMerge.h"
#include "vidpak/FFEncoder.h"
#include "vidpak/FFLogger.h"
#include "vidpak/FrameInputAdapter.h"
#include "vidpak/VidpakLock.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace loopconv {

namespace {

constexpr const char* kX264Preset = "libx264-default";

// Output longer than 127 characters is truncated.
std::string Format(const char* pattern, long long value) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The output settings of one task, format by format.
void FillOutputOptions(const TVideoOutputConfig& video, int width, int height,
                       TOutputOptions& options) {
    // The width and height passed in are the output size, already rounded up to multiples of 4.
    const TVideoFormatInfo& info = VideoFormatInfo(video.VideoFormat);
    options.FrameSize = std::to_string(width) + "x" + std::to_string(height);
    options.FileFormat = info.Muxer ? info.Muxer : "";
    options.FrameRate = video.FrameRate;
    options.BoolOption1 = true; // index in front of the data where the container has one
    switch (static_cast<TVideoFormat>(video.VideoFormat)) {
    // These formats get fixed numeric options instead of an audio codec; the first option is the
    // format's ordinal plus one.
    case TVideoFormat::vfMP3:
    case TVideoFormat::vfWAV:
    case TVideoFormat::vfWMA:
        options.NumericOption1 = video.VideoFormat + 1;
        options.NumericOption2 = 0;
        options.NumericOption3 = 2;
        break;
    case TVideoFormat::vf3GP:
    case TVideoFormat::vfWMV:
    case TVideoFormat::vfMPEG1:
    case TVideoFormat::vfMPEG2PAL:
    case TVideoFormat::vfMPEG2NTSC:
    case TVideoFormat::vfOGV:
        options.AudioCodec = info.AudioCodec;
        break;
    // MKV gets the x264 preset whatever its codec; other formats get it only when their codec is
    // libx264.
    case TVideoFormat::vfMKV:
        options.Preset = kX264Preset;
        break;
    default:
        break;
    }
    options.VideoBitrate = video.VideoBitrate;
    // The second MP4-family format keeps the library's own codec choice.
    if (static_cast<TVideoFormat>(video.VideoFormat) != TVideoFormat::vfM4V)
        options.VideoCodec = VideoEncoderCode(video.VideoEncoder);
    if (options.VideoCodec == "libx264")
        options.Preset = kX264Preset;
    options.BoolOption2 = true; // the encoder writes a fresh temporary file
}

} // namespace

// With music, progress is split into two passes: the encode and the merge.
TBaseImage2Video::TBaseImage2Video(const TConvertFlagV& flags, const TConfigFlagV& config)
    : FFlags(flags), FConfig(config), FPassCount(flags.MusicFile.empty() ? 1 : 2) {}

// The encoder and frame input are released before every file handed out by NewTempFile is deleted.
TBaseImage2Video::~TBaseImage2Video() {
    FEncoder.reset();
    FFrameInput.reset();
    for (const auto& file : FTempFiles)
        DeleteTempFile(file);
    LogOut("End TBaseImage2Video.Destroy");
}

std::string TBaseImage2Video::ErrorText() const {
    std::lock_guard guard(FErrorLock);
    return FErrorText;
}

void TBaseImage2Video::SetErrorText(const std::string& text) {
    // The user knows the destination, never our hidden temporary names.
    std::lock_guard guard(FErrorLock);
    // Each temporary file's full path, then its bare name, is replaced throughout the text.
    // Example: with temporary "/out/t1" and destination "/out/clip.mp4", "cannot write /out/t1"
    // becomes "cannot write /out/clip.mp4".
    std::string shown = text;
    for (const std::string& tempFile : FTempFiles)
        for (const auto& [hidden, known] :
             {std::pair{tempFile, FFlags.DestFile},
              std::pair{ExtractFileName(tempFile), ExtractFileName(FFlags.DestFile)}})
            for (size_t at; (at = shown.find(hidden)) != std::string::npos;)
                shown.replace(at, hidden.size(), known);
    // The first failure is the specific one; what fails after it only follows from it.
    if (FErrorText.empty())
        FErrorText = shown;
}

// A job without an owner thread is never cancelled.
bool TBaseImage2Video::CancelRequested() const {
    return FOwnerThread && FOwnerThread->Terminated();
}

void TBaseImage2Video::LogOut(const std::string& text) const {
    if (FConfig.Log)
        FConfig.Log->LogTimeMsg("Video : " + text);
}

void TBaseImage2Video::SetOutputSize(int width, int height) {
    FOutputWidth = RoundUpTo4(width);
    FOutputHeight = RoundUpTo4(height);
}

// For callers that may unwind: a cancel becomes an EConvertError carrying kUserCancel.
void TBaseImage2Video::PostProgressMessage(int percent) {
    if (!TryPostProgress(percent))
        throw EConvertError(kUserCancel);
}

// Returns false only on cancel; without a notify target, progress is simply accepted. WParam packs
// the task count above the low 16 bits and the index in them, so index 2 of 5 tasks is 0x50002.
// Without an owner, WParam reads as one task at index 0.
bool TBaseImage2Video::TryPostProgress(int percent) {
    if (CancelRequested())
        return false;
    if (!FConfig.NotifyWnd)
        return true;
    TEngineMessage message;
    message.Msg = FConfig.ProgressMsg;
    message.WParam = FOwnerThread ? (static_cast<int64_t>(FOwnerThread->TaskCount()) << 16) |
                                        (FOwnerThread->CurrentIndex() & 0xFFFF)
                                  : 0x10000;
    message.LParam = TotalProgress(percent, FPassIndex, FPassCount);
    FConfig.NotifyWnd->PostEngineMessage(message);
    return true;
}

void TBaseImage2Video::PostWarningMessage(const std::string& text) {
    LogOut("Warning: " + text);
    // A WarningMsg of 0 means warnings are only logged.
    if (!FConfig.NotifyWnd || FConfig.WarningMsg == 0)
        return;
    TEngineMessage message;
    message.Msg = FConfig.WarningMsg;
    message.LParam = FOwnerThread ? FOwnerThread->CurrentIndex() : 0;
    message.Text = text;
    FConfig.NotifyWnd->PostEngineMessage(message);
}

void TBaseImage2Video::PostSuccessMessage() {
    if (!FConfig.NotifyWnd)
        return;
    TEngineMessage message;
    message.Msg = FConfig.SuccessMsg;
    message.WParam = FOwnerThread ? FOwnerThread->TaskCount() : 1;
    message.LParam = FOwnerThread ? FOwnerThread->CurrentIndex() : 0;
    FConfig.NotifyWnd->PostEngineMessage(message);
}

// Must run before SetInputOutput. It creates the encoder and frame adapter, binds their callbacks
// to this job and loads the libraries; register_frameinput runs only after a successful load.
bool TBaseImage2Video::InitVidpak() {
    LogOut("TBaseImage2Video.InitVidpak");
    // No synchronisation of the library's log to switch off: each job's FFmpeg lines reach
    // its own TFFLogScope, on whichever thread they are logged.
    FEncoder = std::make_unique<TFFEncoder>();
    FFrameInput = std::make_unique<TFrameInputAdapter>();
    FEncoder->LogTaskSummary = false;
    FEncoder->OnProgress = [this](TFFEncoder&, const TProgressInfo& info) {
        VidpakProgress(info.FrameNumber);
    };
    FEncoder->OnTerminate = [this](TFFEncoder&) { LogOut("VidpakTerminate"); };
    FFrameInput->OnReadHeader = [this](TFrameInputAdapter&) { LogOut("FIAReadHeader"); };
    FFrameInput->OnReadClose = [this](TFrameInputAdapter&) { LogOut("FIAReadClose"); };
    FFrameInput->OnReadFrame = [this](TFrameInputAdapter&, TYUVFrameBuffer& buffer,
                                      const TInputFrameInfo& info) {
        return FIAReadFrameYUV(buffer, info);
    };
    if (!FEncoder->LoadAVLib(FConfig.FFLibDir)) {
        SetErrorText("Error:" + FEncoder->LastErrorMessage());
        return false;
    }
    register_frameinput();
    LogOut("TBaseImage2Video.InitVidpak...end");
    return true;
}

bool TBaseImage2Video::SetInputOutput(const std::string& outputFile) {
    char inputName[256];
    // The input name describes the raw frames the adapter supplies: its id, the frame rate as
    // rate/1, the output size and yuv420p. SetOutputSize must therefore have been called first.
    std::snprintf(inputName, sizeof inputName, "a=%llu;r=%d/%d;s=%d*%d;bpp=%d;t=%s;pf=yuv420p",
                  static_cast<unsigned long long>(FFrameInput->Id()), FFlags.VideoConfig.FrameRate,
                  1, FOutputWidth, FOutputHeight, 24, "yuv");
    // Tasks left over from an earlier call are cleared, so the encoder runs only this one.
    FEncoder->ClearTasks();
    TInputOptions inputOptions;
    FEncoder->InitInputOptions(inputOptions);
    inputOptions.FileFormat = "frameinput";
    LogOut("Vidpak.AddTask");
    const int task = FEncoder->AddTask(inputName, inputOptions);
    if (task < 0) {
        SetErrorText("Vidpak.AddTask Error:" + FEncoder->LastErrorMessage());
        LogOut(ErrorText());
        return false;
    }
    TOutputOptions outputOptions;
    FEncoder->InitOutputOptions(outputOptions);
    FillOutputOptions(FFlags.VideoConfig, FOutputWidth, FOutputHeight, outputOptions);
    LogOut("GIF Convert VideoBitrate: " + std::to_string(FFlags.VideoConfig.VideoBitrate));
    LogOut("GIF Convert Vidpak.SetOutputFile");
    if (!FEncoder->SetOutputFile(task, outputFile, outputOptions)) {
        // A failed output setting leaves no half-built task behind.
        FEncoder->RemoveTask(task);
        SetErrorText("SetOutputFile Error: " + FEncoder->LastErrorMessage());
        LogOut(ErrorText());
        return false;
    }
    return true;
}

void TBaseImage2Video::RunVideoConversion(bool logStartOver) {
    // The scope routes the library's log lines to this job's log for the rest of the run.
    const TFFLogScope ffmpegLines([this](uint64_t threadId, int level, const std::string& text) {
        FFLoggerLog(threadId, level, text);
    });
    // Both checks throw, so they refuse the task before any temporary file exists.
    CheckVideoLength();
    const bool withMusic = !FFlags.MusicFile.empty();
    if (withMusic) // refused before a long encode rather than after it
        CheckMusicFile(FFlags.MusicFile);
    // Beside the destination, also with music: the final rename stays on one file system
    // and a stopped run leaves nothing in a shared temporary folder.
    const std::string encoderOutput = NewTempFile();
    if (!InitVidpak()) {
        FollowError("Error in InitVidpak");
        return;
    }
    if (!SetUpEncoderTask(encoderOutput))
        return;
    // A cancel from the progress or frame callbacks stops the encode and leaves kUserCancel in the
    // error text. That is why the error text, not only this result, is checked below.
    const bool encoded = FEncoder->Start(0);
    if (logStartOver)
        LogOut("Vidpak.Start over");
    if (!encoded) {
        LogOut("Vidpak.Start Error: " + FEncoder->LastErrorMessage());
        SetErrorText(FEncoder->LastErrorMessage());
    }
    if (!ErrorText().empty())
        return;
    std::string finished = encoderOutput;
    if (withMusic) {
        // From here on, progress counts as the second pass.
        FPassIndex = 1;
        finished = NewTempFile();
        MergeAV(encoderOutput, finished);
        if (!ErrorText().empty())
            return;
    }
    CommitOutput(finished);
}

void TBaseImage2Video::CheckVideoLength() {
    const int32_t frames = VideoFrameCount();
    const int frameRate = FFlags.VideoConfig.FrameRate;
    // Computed in long double so that a large frame count cannot overflow; a zero frame rate skips
    // the check. Example: 3,000,000 frames at 25 fps last 120,000 s, beyond 24 hours, so the task
    // throws.
    if (frameRate > 0 && static_cast<long double>(frames) / frameRate * 1000000 >
                             static_cast<long double>(kMaxDurationUs))
        throw EConvertError("The video of \"" + FFlags.SrcFile +
                            "\" would last longer than 24 hours; use fewer replays or a shorter "
                            "duration");
}

bool TBaseImage2Video::SetUpEncoderTask(const std::string& encoderOutput) {
    LogOut("FF_Lock_Vidpak");
    bool ready;
    {
        // The library lock is held only while the task is set up, and it is released before
        // FollowError logs.
        TVidpakLockGuard lock;
        ready = SetInputOutput(encoderOutput);
    }
    LogOut("FF_UnLock_Vidpak");
    if (!ready)
        FollowError("Error in SetInputOutput");
    return ready;
}

void TBaseImage2Video::FollowError(const std::string& generic) {
    LogOut(generic);
    std::lock_guard guard(FErrorLock);
    // Keeps the specific cause and adds the stage in parentheses, for example "Invalid codec
    // (Error in SetInputOutput)".
    FErrorText = FErrorText.empty() ? generic : FErrorText + " (" + generic + ")";
}

std::string TBaseImage2Video::NewTempFile() {
    std::lock_guard guard(FErrorLock); // SetErrorText reads the list on the logger's threads
    FTempFiles.push_back(NewTempFileBeside(FFlags.DestFile));
    return FTempFiles.back();
}

void TBaseImage2Video::CommitOutput(const std::string& tempFile) {
    try {
        // On a false result, the owner's prompt decides whether to replace the destination. Any
        // answer other than overwrite or all keeps the existing file and sets FKept; without an
        // owner, the existing file is kept.
        if (CommitFile(tempFile, FFlags.DestFile, FMayReplace))
            return;
        // Another program wrote the destination while we converted: ask as for any
        // existing file; without anyone to ask, theirs stays.
        const TOverwriteFlag answer =
            FOwnerThread ? FOwnerThread->AskOverwrite(FFlags.DestFile) : TOverwriteFlag::owNo;
        if (answer == TOverwriteFlag::owOverwrite || answer == TOverwriteFlag::owOverwriteAll)
            CommitFile(tempFile, FFlags.DestFile, true);
        else
            FKept = true;
    } catch (const EConvertError& error) {
        // Commit failures become the job's error instead of escaping.
        SetErrorText(error.what());
    }
}

void TBaseImage2Video::MergeAV(const std::string& videoFile, const std::string& outputFile) {
    LogOut("Begin MergeAV...");
    TAudioVideoMerge merger;
    TAVMergeOption options;
    // No FFmpeg folder or temporary folder to hand over: the engine links the system's FFmpeg
    // and the merge writes beside the output file.
    options.VideoFile = videoFile;
    options.AudioFiles = {FFlags.MusicFile};
    options.OutputFile = outputFile;
    options.VideoConfig = FFlags.VideoConfig;
    options.MusicLoop = FFlags.MusicLoop;
    // merger is captured by reference, which holds because StartMerge runs to its end inside this
    // function.
    options.OnProgress = [this, &merger](uint8_t percent) {
        // Never throws: a cancelled merge ends through its result, and the run with its
        // finish message.
        if (!TryPostProgress(percent)) {
            SetErrorText(kUserCancel);
            merger.Stop();
        }
    };
    options.OnError = [this](const std::string& text) { SetErrorText(text); };
    options.Log = FConfig.Log;
    CopyAVMOption(options, merger.Options());
    // When the merge fails without giving a reason, the error becomes kUserCancel if a cancel was
    // asked for, otherwise a generic message.
    if (!merger.StartMerge() && ErrorText().empty())
        SetErrorText(CancelRequested() ? kUserCancel : "Merging the music failed");
    LogOut("End MergeAV");
}

int TBaseImage2Video::FIAReadFrameYUV(TYUVFrameBuffer& buffer, const TInputFrameInfo& info) {
    const int64_t n = info.FrameNumber;
    // Only frames 0 to 4 are logged.
    if (n < 5)
        LogOut(Format("FIAReadFrameDC Frame: %lld", n));
    int result = FFDrawFrame(buffer, n);
    if (n < 5)
        LogOut(Format("FIAReadFrameDC Drawed: %lld", n));
    // A negative result makes the encoder stop reading, and the cancel text records why.
    if (CancelRequested()) {
        result = -1;
        SetErrorText(kUserCancel);
    }
    return result;
}

void TBaseImage2Video::VidpakProgress(int64_t frameNumber) {
    const int32_t total = VideoFrameCount();
    // Rounded to the nearest percent, so frame 150 of 400 gives 38; when no frames are counted, it
    // reports 100.
    const int percent =
        total > 0 ? static_cast<int>(std::lround(100.0 * frameNumber / total)) : 100;
    // Never throws out of the encoder: a cancel stops it, and the run still ends with its
    // error and finish messages.
    if (!TryPostProgress(percent)) {
        SetErrorText(kUserCancel);
        FEncoder->Stop();
    }
}

void TBaseImage2Video::FFLoggerLog(uint64_t threadId, int level, const std::string& text) {
    // Information only: every stage reports its own failure by its result.
    const std::string kind = level == kFFLogWarning ? " warning" : "";
    LogOut("#" + std::to_string(threadId) + "." + std::to_string(level) + kind + ": " + text);
}

void TBaseImage2Video::DeliverPicture(const TBitmap& picture, TYUVFrameBuffer& buffer, int64_t n) {
    // Without a custom draw, the picture goes straight into the buffer at its own size.
    if (!FConfig.OnCustomDraw) {
        buffer.FillFromBGRA(picture.Bits(), picture.Width(), picture.Height(), picture.Stride());
        return;
    }
    // The work bitmap is kept between frames and resized only when the output size changes.
    if (FFrameBitmap.Width() != FOutputWidth || FFrameBitmap.Height() != FOutputHeight)
        FFrameBitmap.SetSize(FOutputWidth, FOutputHeight);
    StretchBitmap(picture, FFrameBitmap);
    TFrameSurface surface{FFrameBitmap.Bits(), FOutputWidth, FOutputHeight, FFrameBitmap.Stride(),
                          false};
    // The callback receives one less than the encoder's frame number, plus the total frame count.
    // It draws on the stretched frame before that frame is converted.
    FConfig.OnCustomDraw(surface, FOutputWidth, FOutputHeight, static_cast<int>(n - 1),
                         VideoFrameCount());
    buffer.FillFromBGRA(FFrameBitmap.Bits(), FOutputWidth, FOutputHeight, FFrameBitmap.Stride());
}

} // namespace loopconv
