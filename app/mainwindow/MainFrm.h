#pragma once

#include "loopconv/NotifyTarget.h"
#include "project/AxProj.h"

#include <QMainWindow>

#include <memory>

class QLabel;

namespace loopconv {

class TConsoleProgress;
class TQtNotifyTarget;

// The main window. Owns the project for the whole run and handles the engine's messages of
// the current run; messages of an earlier run that arrive late are dropped.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    // Saves the configuration, then frees the project (waiting for a running worker).
    ~TMainForm() override;

    TAxProj& Project() { return *FProject; }

    // The unattended conversion of the file named on the command line; the window stays
    // hidden and the end of the run ends the program.
    void RunCommandLine();
    // Another instance was started: bring this window to the front.
    void ActivateFromOtherInstance();
    // SIGINT, SIGTERM or SIGHUP: the run is cancelled as Stop would (freeing the project
    // waits for the worker, whose jobs remove their temporary files) and the program ends
    // with 128 + signal.
    void StopBySignal(int signal);

protected:
    void customEvent(QEvent* event) override;

private:
    void HandleEngineMessage(const TEngineMessage& message);
    void HandleProgress(const TEngineMessage& message);
    void HandleTaskDone(const TEngineMessage& message);
    void HandleError(const TEngineMessage& message);
    void HandleFinish(const TEngineMessage& message);
    void HandleWarning(const TEngineMessage& message);
    // Starts a run of the checked tasks with a fresh run number.
    void StartConvert(bool imageMode, TOverwritePromptProc onOverwritePrompt);
    bool PrepareCommandLineTask();
    // Ends the program with exitCode once the event loop runs; later requests are ignored.
    void Terminate(int exitCode);
    std::string CommandLineOutput() const;

    std::unique_ptr<TAxProj> FProject;
    std::shared_ptr<TQtNotifyTarget> FRunTarget;
    int FRunNumber = 0;
    bool FTerminating = false;
    int FStopSignal = 0;
    TAxTask* FCmdTask = nullptr;
    bool FCmdImageMode = false;
    std::unique_ptr<TConsoleProgress> FConsole;
    QLabel* lblStatus;
};

} // namespace loopconv
