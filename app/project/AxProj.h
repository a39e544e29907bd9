#pragma once

#include "loopconv/ConvertFlags.h"
#include "loopconv/NotifyTarget.h"
#include "project/AxTask.h"
#include "project/AxTaskList.h"

#include <cstdint>
#include <memory>
#include <string>

namespace loopconv {

class TConvertThreadV;

// The user's work: the tasks, where their outputs go, the logo settings, and the worker of
// the last run. Nothing of it is saved. Main thread only.
class TAxProj {
public:
    // Output folder and its switch come from the configuration.
    TAxProj();
    // Waits for a running worker (serving its synchronised calls), then frees the tasks.
    ~TAxProj();
    TAxProj(const TAxProj&) = delete;
    TAxProj& operator=(const TAxProj&) = delete;

    // Creates a task for the file with the configured defaults and appends it. Throws
    // EConvertError when the file cannot be taken; nothing is appended then. Duplicates are
    // the caller's business (FindTask).
    TAxTask& AddTask(const std::string& fileName);
    // Exact, case-sensitive comparison, as file names are on this platform.
    TAxTask* FindTask(const std::string& fileName) const;
    // The n-th checked task (0-based, list order), or none.
    TAxTask* GetCheckedTask(int n) const;
    std::string GetOutputFolder(const TAxTask& task) const;
    // Output folder + Title + the extension of the task's video format.
    std::string GetOutputFile(const TAxTask& task) const;

    // After the options dialog: the configured defaults for the project and every task.
    void ApplyDefaults(bool suffixChanged);
    // The per-task dialog's "apply to all": source's settings for every other task.
    void ApplyToAll(const TAxTask& source, bool withSize);

    // Starts a run of the checked tasks on a new worker; returns at once. The previous worker
    // is freed first, which waits for it to end. Progress and results arrive at notifyWnd.
    void Convert(std::shared_ptr<TNotifyTarget> notifyWnd, bool imageMode,
                 TOverwritePromptProc onOverwritePrompt, TCustomDrawGIFProc onCustomDraw);
    // Asks the worker to stop and returns at once.
    void StopConvert();
    TConvertThreadV* Worker() const { return FWorker.get(); }

    std::string OutputDir; // ends with '/'
    bool UseInputDir = true;
    TAxTaskList Tasks;
    bool UseLogo = false;
    std::string LogoFile;
    uint8_t LogoPosition = 0; // 0 top left, 1 top right, 2 bottom left, 3 bottom right, 4 centre
    int32_t LogoMarginX = 0;
    int32_t LogoMarginY = 0;

private:
    void ApplyTaskDefaults(TAxTask& task) const;

    std::unique_ptr<TConvertThreadV> FWorker;
};

} // namespace loopconv
