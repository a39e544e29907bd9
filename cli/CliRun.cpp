/*
 * Runs one conversion from parsed options. BuildTasks makes one record per input, a
 * TConsoleReporter becomes the engine's notify target, and a TConvertThreadV worker converts the
 * records while the calling thread polls for the finish and for signals. The overwrite rule is
 * applied in two places: by the prompt the engine calls for videos, and by FilterExistingSequences
 * for image sequences before the worker starts. Both count kept files in one counter, which,
 * together with the reporter's results, decides the exit status.
 */
#include "CliRun.h"

#include "CliTasks.h"
#include "ConsoleReporter.h"
#include "OverwritePrompt.h"
#include "loopconv/ConvertThreadV.h"
#include "loopconv/EngineError.h"
#include "loopconv/ImageSerialNames.h"
#include "loopconv/OfferedFormats.h"
#include "loopconv/SignalWatcher.h"
#include "loopconv/VideoOutputInfo.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

namespace loopconv::cli {

namespace {

// The prompt captures keptFiles by reference, so the counter must outlive the worker;
// RunConversion keeps it on its stack for the whole run.
TConfigFlagV MakeRunConfig(const TCliOptions& options, std::shared_ptr<TNotifyTarget> target,
                           int& keptFiles) {
    TConfigFlagV config;
    config.NotifyWnd = std::move(target);
    SetStandardMessageIds(config);
    config.TempDir = std::filesystem::temp_directory_path().string() + "/";
    config.ConvertMode = options.ImageFormat ? TConvertMode::cmImageSerial : TConvertMode::cmVideo;
    config.OnOverwritePrompt = MakeOverwritePrompt(options.Overwrite, keptFiles);
    config.NeverReplace = options.Overwrite == TOverwriteRule::Never;
    return config;
}

// Waits for the worker; the first signal asks it to stop, as the desktop program's Stop does.
void WaitForRun(TConvertThreadV& worker, const TSignalWatcher& signals) {
    // Polls every 50 ms. The cancelled flag makes the first signal call Cancel only once; later
    // signals are not handled here. WaitFor joins the thread after Finished turns true.
    bool cancelled = false;
    while (!worker.Finished()) {
        if (signals.Received() != 0 && !cancelled) {
            std::fprintf(stderr, "\n%s: cancelling (a second signal stops at once)...\n",
                         TSignalWatcher::NameOf(signals.Received()));
            worker.Cancel();
            cancelled = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    worker.WaitFor();
}

// Image sequences are not the engine's to ask about (the desktop program overwrites them);
// here an existing sequence of the same name gets the video's rule. Returns false to cancel.
bool FilterExistingSequences(std::vector<TConvertFlagV>& tasks,
                             const TOverwritePromptProc& prompt) {
    // After an answer of all, later existing sequences pass without asking. A no drops that task;
    // cancel returns false at once, and the caller then abandons the whole list.
    std::vector<TConvertFlagV> allowed;
    bool all = false;
    for (TConvertFlagV& task : tasks) {
        const std::string existing = FindImageSerialFile(task.DestFile, task.ImagePrefix,
                                                         ImageSerialExtension(task.ImageFormat));
        const TOverwriteFlag answer =
            existing.empty() || all ? TOverwriteFlag::owOverwrite : prompt(existing);
        if (answer == TOverwriteFlag::owCancel)
            return false;
        all = all || answer == TOverwriteFlag::owOverwriteAll;
        if (answer != TOverwriteFlag::owNo)
            allowed.push_back(std::move(task));
    }
    tasks = std::move(allowed);
    return true;
}

// An error from the reporter wins over the worker's, and the cancel text maps to status 3. Without
// an error, fewer converted plus kept files than tasks means the run stopped early. Example: three
// inputs with -n, one kept and two converted, make 3 of 3 and give status 0; the same without -n
// and without a terminal gives status 1.
int ExitCodeOf(const TConsoleReporter& reporter, const TConvertThreadV& worker, int taskCount,
               int keptFiles, TOverwriteRule rule) {
    if (reporter.Failed() || !worker.ErrorText().empty()) {
        const std::string error =
            reporter.ErrorText().empty() ? worker.ErrorText() : reporter.ErrorText();
        if (error == kUserCancel) {
            std::fprintf(stderr, "loopconv: cancelled\n");
            return kExitCancelled;
        }
        std::fprintf(stderr, "loopconv: %s\n", error.c_str());
        return kExitFailed;
    }
    if (reporter.Converted() + keptFiles < taskCount) {
        std::fprintf(stderr, "loopconv: cancelled\n");
        return kExitCancelled;
    }
    // Files kept because nobody could be asked are not what the caller wanted; -n is.
    if (keptFiles > 0 && rule != TOverwriteRule::Never)
        return kExitFailed;
    return kExitOk;
}

} // namespace

// Refusals of the options by BuildTasks give status 2; any other failure there gives status 1.
int RunConversion(const TCliOptions& options, const TSignalWatcher& signals) {
    std::vector<TConvertFlagV> tasks;
    try {
        tasks = BuildTasks(options);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "loopconv: %s\n", error.what());
        return kExitUsage;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "loopconv: %s\n", error.what());
        return kExitFailed;
    }
    auto reporter = std::make_shared<TConsoleReporter>(options.Inputs);
    int keptFiles = 0;
    const TConfigFlagV config = MakeRunConfig(options, reporter, keptFiles);
    // Counted before filtering, so a sequence dropped by a no answer is covered only through
    // keptFiles.
    const int taskCount = static_cast<int>(tasks.size());
    if (config.ConvertMode == TConvertMode::cmImageSerial &&
        !FilterExistingSequences(tasks, config.OnOverwritePrompt)) {
        std::fprintf(stderr, "loopconv: cancelled\n");
        return kExitCancelled;
    }
    // The worker holds pointers into tasks, so the vector must not change after this point; this
    // is why the filtering above runs first.
    std::vector<const TConvertFlagV*> pointers;
    for (const auto& task : tasks)
        pointers.push_back(&task);
    TConvertThreadV worker(pointers, config);
    worker.Start();
    WaitForRun(worker, signals);
    return ExitCodeOf(*reporter, worker, taskCount, keptFiles, options.Overwrite);
}

// Prints one row per offered format, with the frame-rate text taken from TVideoOutputInfo's
// defaults.
void PrintFormats() {
    std::printf("%-4s %-12s %-6s %-28s %s\n", "id", "name", "ext", "codecs", "fps");
    for (const auto& info : GetOfferedFormats()) {
        const TVideoOutputInfo output(info.Format);
        const std::string codecs = std::string(info.VideoCodec) + " + " + info.AudioCodec;
        std::printf("%-4d %-12s %-6s %-28s %s\n", static_cast<int>(info.Format), info.Name,
                    info.Ext, codecs.c_str(), output.DefFPS.c_str());
    }
}

} // namespace loopconv::cli
