#include "CliRun.h"

#include "CliTasks.h"
#include "ConsoleReporter.h"
#include "ConvertThreadV.h"
#include "OverwritePrompt.h"
#include "util/EngineError.h"
#include "vidpak/VideoOutputInfo.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

namespace loopconv::cli {

namespace {

std::atomic<bool> GInterrupted{false};

void OnInterrupt(int) {
    GInterrupted = true;
}

TConfigFlagV MakeRunConfig(const TCliOptions& options, std::shared_ptr<TNotifyTarget> target,
                           int& keptFiles) {
    TConfigFlagV config;
    config.NotifyWnd = std::move(target);
    SetStandardMessageIds(config);
    config.TempDir = std::filesystem::temp_directory_path().string() + "/";
    config.ConvertMode = options.ImageFormat ? TConvertMode::cmImageSerial : TConvertMode::cmVideo;
    config.OnOverwritePrompt = MakeOverwritePrompt(options.Overwrite, keptFiles);
    return config;
}

// Waits for the worker; the first Ctrl-C asks it to stop.
void WaitForRun(TConvertThreadV& worker) {
    auto* previous = std::signal(SIGINT, OnInterrupt);
    while (!worker.Finished()) {
        if (GInterrupted.exchange(false)) {
            std::fprintf(stderr, "\ncancelling...\n");
            worker.Cancel();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    worker.WaitFor();
    std::signal(SIGINT, previous);
}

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

int RunConversion(const TCliOptions& options) {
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
    std::vector<const TConvertFlagV*> pointers;
    for (const auto& task : tasks)
        pointers.push_back(&task);
    TConvertThreadV worker(pointers, config);
    worker.Start();
    WaitForRun(worker);
    return ExitCodeOf(*reporter, worker, static_cast<int>(tasks.size()), keptFiles,
                      options.Overwrite);
}

void PrintFormats() {
    std::printf("%-4s %-12s %-6s %-28s %s\n", "id", "name", "ext", "codecs", "fps");
    for (const auto& info : ALL_VFS) {
        if (!info.Muxer)
            continue;
        const TVideoOutputInfo output(info.Format);
        const std::string codecs = std::string(info.VideoCodec) + " + " + info.AudioCodec;
        std::printf("%-4d %-12s %-6s %-28s %s\n", static_cast<int>(info.Format), info.Name,
                    info.Ext, codecs.c_str(), output.DefFPS.c_str());
    }
}

} // namespace loopconv::cli
