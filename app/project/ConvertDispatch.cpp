/*
 * Builds the engine's input for a conversion run and starts it. Each checked task becomes one
 * TConvertFlagV, and the run as a whole gets one TConfigFlagV. TAxProj::Convert then hands
 * pointers to those records, together with the config, to a new TConvertThreadV and starts it.
 * Only the task settings copied in MakeConvertFlag and VideoConfigOf reach the engine.
 */
#include "project/ConvertDispatch.h"

#include "loopconv/ConvertThreadV.h"
#include "loopconv/FileUtils.h"
#include "loopconv/TaskFileChecks.h"
#include "project/AppFolders.h"
#include "project/LogObj.h"

#include <utility>
#include <vector>

namespace loopconv {

namespace {

// Copies the encoding settings field by field; they carry the same names in the task and the
// engine record.
TVideoOutputConfig VideoConfigOf(const TAxTask& task) {
    TVideoOutputConfig config;
    config.FrameRate = task.FrameRate;
    config.Width = task.Width;
    config.Height = task.Height;
    config.VideoFormat = task.VideoFormat;
    config.VideoBitrate = task.VideoBitrate;
    config.VideoEncoder = task.VideoEncoder;
    config.AudioBitrate = task.AudioBitrate;
    config.SampleRate = task.SampleRate;
    config.Channels = task.Channels;
    config.AudioEncoder = task.AudioEncoder;
    return config;
}

} // namespace

TConvertFlagV MakeConvertFlag(const TAxProj& project, const TAxTask& task, bool imageMode) {
    TConvertFlagV flag;
    flag.SrcFile = task.SrcFile;
    flag.AutoBKColor = task.AutoBKColor;
    flag.BKColor = task.BKColor;
    flag.ImageFormat = task.ImageFormat;
    flag.ImageQuality = task.ImageQuality;
    // Only the original-size mode is passed as a flag; every other size mode reaches the engine
    // through Width and Height.
    flag.OriginalSize = task.SizeMode == kSizeOriginal;
    flag.MusicFile = task.MusicFile;
    flag.MusicLoop = task.MusicLoop;
    flag.VideoConfig = VideoConfigOf(task);
    flag.Speed = task.Speed;
    // A value left from an earlier loop choice must not reach the engine.
    if (task.LoopMode == kLoopToDuration)
        flag.Duration = task.Duration;
    else if (task.LoopMode == kLoopTimes)
        flag.LoopTimes = task.LoopTimes;
    // In image mode the destination is a folder and frame files are prefixed with the source name
    // plus an underscore, so "clip.gif" gives "clip_".
    if (imageMode) {
        flag.DestFile = project.GetOutputFolder(task);
        flag.ImagePrefix = FileNameWithoutExt(task.SrcFile) + "_";
    } else {
        flag.DestFile = project.GetOutputFile(task);
    }
    return flag;
}

TConfigFlagV MakeConfigFlag(std::shared_ptr<TNotifyTarget> notifyWnd, bool imageMode,
                            TOverwritePromptProc onOverwritePrompt,
                            TCustomDrawGIFProc onCustomDraw) {
    TConfigFlagV config;
    config.NotifyWnd = std::move(notifyWnd);
    config.TempDir = GetTempFolder();
    config.OnCustomDraw = std::move(onCustomDraw);
    SetStandardMessageIds(config);
    config.ConvertMode = imageMode ? TConvertMode::cmImageSerial : TConvertMode::cmVideo;
    config.FFLibDir = GetFFLibFolder();
    config.OnOverwritePrompt = std::move(onOverwritePrompt);
    config.Log = LogObj();
    return config;
}

void TAxProj::Convert(std::shared_ptr<TNotifyTarget> notifyWnd, bool imageMode,
                      TOverwritePromptProc onOverwritePrompt, TCustomDrawGIFProc onCustomDraw) {
    // The previous worker is released before anything of the new run is built, so an exception
    // below leaves FWorker empty rather than holding an old run.
    FWorker.reset();
    // The worker copies the records: ours go with this scope, also when a step throws.
    std::vector<TConvertFlagV> flags;
    // Unchecked tasks are skipped; with none checked, the worker still starts with an empty list.
    for (const auto& task : Tasks)
        if (task->Checked)
            flags.push_back(MakeConvertFlag(*this, *task, imageMode));
    // The logo is drawn by the program, so the engine cannot see it among the inputs.
    if (UseLogo && !imageMode)
        for (const TConvertFlagV& flag : flags)
            CheckNotOverwritingInput(flag.DestFile, LogoFile);
    // Addresses are taken only after flags is complete, because further push_back calls could move
    // the records and leave earlier pointers dangling.
    std::vector<const TConvertFlagV*> pointers;
    for (const TConvertFlagV& flag : flags)
        pointers.push_back(&flag);
    const TConfigFlagV config = MakeConfigFlag(
        std::move(notifyWnd), imageMode, std::move(onOverwritePrompt), std::move(onCustomDraw));
    // The worker receives the addresses and the config; it is assigned to FWorker before Start, so
    // the project holds it while it runs.
    FWorker = std::make_unique<TConvertThreadV>(pointers, config);
    FWorker->Start();
}

} // namespace loopconv
