/*
 * Manages the project's tasks: creating them with configured defaults, finding them, naming their
 * outputs and spreading settings across them. New tasks and ApplyDefaults both go through
 * ApplyTaskDefaults, which takes frame rate, image and video settings from Config(). ApplyToAll
 * copies one task's settings to the rest. Both paths then run UpdateOutputValues so each task's
 * derived values match its new settings. The worker pointer is owned here; StopConvert only
 * signals it.
 */
#include "project/AxProj.h"

#include "loopconv/ConvertThreadV.h"
#include "loopconv/FileUtils.h"
#include "loopconv/VideoFormat.h"
#include "project/AxConfig.h"
#include "project/TaskHelpers.h"

#include <utility>

namespace loopconv {

// The output folder and its switch are read once here; later option changes reach the project only
// through ApplyDefaults.
TAxProj::TAxProj() : OutputDir(Config().DefOutputDir()), UseInputDir(Config().DefUseInputDir()) {}

TAxProj::~TAxProj() {
    // Freeing the worker first ends any run before the tasks it was started from are freed.
    FWorker.reset();
    Tasks.Clear();
}

void TAxProj::ApplyTaskDefaults(TAxTask& task) const {
    const TAxConfig& config = Config();
    task.FrameRate = config.DefFPS();
    task.ImageFormat = static_cast<uint8_t>(config.DefImageFormat());
    task.ImageQuality = config.DefImageQuality();
    // The format's default frame rate replaces DefFPS at once.
    SetVideoFormat(task, static_cast<uint8_t>(config.DefVideoFormat()),
                   static_cast<uint8_t>(config.DefVideoQuality()), true);
    // Only a custom quality takes the configured bit rate. Setting it after SetVideoFormat keeps
    // that call from replacing it.
    if (config.DefVideoQuality() == TVQuality::vqCustom)
        task.VideoBitrate = config.DefVideoBitrate();
}

TAxTask& TAxProj::AddTask(const std::string& fileName) {
    auto task = std::make_unique<TAxTask>();
    task->SrcFile = fileName;
    // The title starts as the bare file name, without the configured suffix that ApplyDefaults can
    // add.
    task->Title = FileNameWithoutExt(fileName);
    task->SizeMode = kSizeOriginal;
    task->AutoBKColor = true;
    ApplyTaskDefaults(*task);
    task->MusicLoop = true;
    // If this throws, the task is still held by the unique_ptr, so it is freed and nothing is
    // appended.
    ReadSourceInfo(*task);
    UpdateOutputValues(*task);
    task->Checked = true;
    return Tasks.Add(std::move(task));
}

TAxTask* TAxProj::FindTask(const std::string& fileName) const {
    for (const auto& task : Tasks)
        if (task->SrcFile == fileName)
            return task.get();
    return nullptr;
}

// n counts down only on checked tasks. With checked flags yes, no, yes, n = 1 skips the unchecked
// second task and returns the third.
TAxTask* TAxProj::GetCheckedTask(int n) const {
    if (n < 0)
        return nullptr;
    for (const auto& task : Tasks)
        if (task->Checked && n-- == 0)
            return task.get();
    return nullptr;
}

std::string TAxProj::GetOutputFolder(const TAxTask& task) const {
    return UseInputDir ? ExtractFilePath(task.SrcFile) : OutputDir;
}

std::string TAxProj::GetOutputFile(const TAxTask& task) const {
    // No separator is added between folder and title, so the folder must already end with one.
    return GetOutputFolder(task) + task.Title + VideoFormatInfo(task.VideoFormat).Ext;
}

// Titles are rebuilt only when the suffix changed, so titles the user edited survive other option
// changes.
void TAxProj::ApplyDefaults(bool suffixChanged) {
    const TAxConfig& config = Config();
    OutputDir = config.DefOutputDir();
    UseInputDir = config.DefUseInputDir();
    for (const auto& task : Tasks) {
        ApplyTaskDefaults(*task);
        UpdateOutputValues(*task);
        if (suffixChanged)
            task->Title = FileNameWithoutExt(task->SrcFile) + config.DefOutputSuffix();
    }
}

// The source task itself is skipped.
void TAxProj::ApplyToAll(const TAxTask& source, bool withSize) {
    for (const auto& task : Tasks) {
        if (task.get() == &source)
            continue;
        if (withSize) {
            task->SizeMode = source.SizeMode;
            // Only the size mode is copied; the width and height are recomputed from each task's
            // own source.
            UpdateOutputSize(*task, true);
        }
        task->FrameRate = source.FrameRate;
        task->AutoBKColor = source.AutoBKColor;
        // With automatic background on, each target keeps its own colour value.
        if (!source.AutoBKColor)
            task->BKColor = source.BKColor;
        task->ImageFormat = source.ImageFormat;
        task->ImageQuality = source.ImageQuality;
        task->MusicFile = source.MusicFile;
        task->MusicLoop = source.MusicLoop;
        task->Speed = source.Speed;
        task->VideoFormat = source.VideoFormat;
        task->VideoEncoder = source.VideoEncoder;
        task->VideoQuality = source.VideoQuality;
        // The bit rate is copied only for custom quality; other qualities leave each target's bit
        // rate alone.
        if (source.VideoQuality == kQualityCustom)
            task->VideoBitrate = source.VideoBitrate;
        task->AudioEncoder = source.AudioEncoder;
        task->AudioBitrate = source.AudioBitrate;
        task->Channels = source.Channels;
        task->SampleRate = source.SampleRate;
        UpdateOutputValues(*task);
        // The loop settings are copied after UpdateOutputValues, so the source's values win over
        // anything that call sets for them.
        task->LoopMode = source.LoopMode;
        task->Duration = source.Duration;
        task->LoopTimes = source.LoopTimes;
    }
}

void TAxProj::StopConvert() {
    // Cancel only asks the worker to stop; this returns without waiting.
    if (FWorker)
        FWorker->Cancel();
}

} // namespace loopconv
