#pragma once

#include "loopconv/NotifyTarget.h"
#include "mainwindow/TaskRows.h"
#include "project/AxProj.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QWidget;

namespace loopconv {

class TConsoleProgress;
class TLogoOverlay;
class TOutputPanel;
class TQtNotifyTarget;
class TsknButton;

// The main window's side of a conversion run: Convert and "Extract image serial", the
// converting state, the Cancel button (in Convert's place), the progress bar and counter in
// the strip under the task list, the engine's messages of the current run (messages of an
// earlier run that arrive late are dropped), the overwrite prompt and the logo overlay, and
// the unattended conversion of the file named on the command line.
class TConvertControl : public QObject {
    Q_OBJECT
public:
    // Buttons go on `window`, the progress bar and counter on `progressStrip`; listButtons are
    // disabled during a run.
    TConvertControl(TAxProj& project, const TTaskRows& rows, TOutputPanel* panel, QWidget* window,
                    QWidget* progressStrip, std::vector<QWidget*> listButtons);
    ~TConvertControl() override;

    bool Converting() const { return FConverting; }
    // Asks "Cancel conversion now?" during a run; true when no run goes on afterwards.
    bool AskCancel();
    // The unattended conversion; the window stays hidden and the end of the run ends the
    // program.
    void RunCommandLine();
    // Re-places the buttons for the window's client size (screens not at 96 pixels per inch).
    void AdjustLayout(int clientWidth, int clientHeight);
    // SIGINT, SIGTERM or SIGHUP: the run is cancelled as Stop would (freeing the project
    // waits for the worker, whose jobs remove their temporary files) and the program ends
    // with 128 + signal.
    void StopBySignal(int signal);
    // Called by the worker through the main thread's synchronisation.
    TOverwriteFlag AskOverwrite(const std::string& fileName);

public slots:
    // Convert (video) or, from "Extract image serial", an image sequence.
    void btnConvertClick(bool imageMode);
    void btnCancelClick();

protected:
    void customEvent(QEvent* event) override;

private:
    void CreateButtons(QWidget* window);
    void CreateProgress(QWidget* progressStrip);
    void PlaceProgress();
    // Marks the tasks of the run; false (after telling the user) when there is none.
    bool MarkCheckedRows();
    void MarkCurrentTaskOnly();
    void EnterConvertingState();
    void LeaveConvertingState();
    // Entering and leaving are exact opposites.
    void SetConvertingState(bool on);
    void HandleEngineMessage(const TEngineMessage& message);
    void HandleProgress(const TEngineMessage& message);
    void HandleTaskDone(const TEngineMessage& message);
    void HandleError(const TEngineMessage& message);
    void HandleFinish(const TEngineMessage& message);
    void HandleWarning(const TEngineMessage& message);
    // The row of the run's i-th task, or none.
    QTreeWidgetItem* RowOfRunTask(int64_t index) const;
    // Starts a run of the checked tasks with a fresh run number.
    void StartConvert(bool imageMode, TOverwritePromptProc onOverwritePrompt);
    bool PrepareCommandLineTask();
    // Ends the program with exitCode once the event loop runs; later requests are ignored.
    void Terminate(int exitCode);
    std::string CommandLineOutput() const;

    TAxProj& FProject;
    TTaskRows FRows;
    TOutputPanel* FPanel;
    QWidget* FWindow;
    std::vector<QWidget*> FListButtons;
    std::shared_ptr<TQtNotifyTarget> FRunTarget;
    // The last run's logo (LogoImage); its worker holds a reference of its own.
    std::shared_ptr<const TLogoOverlay> FLogo;
    int FRunNumber = 0;
    bool FConverting = false;
    bool FTerminating = false;
    int FStopSignal = 0;
    TAxTask* FCmdTask = nullptr;
    bool FCmdImageMode = false;
    std::unique_ptr<TConsoleProgress> FConsole;
    TsknButton* btnConvert;
    TsknButton* btnCancel;
    QProgressBar* ProgressBar1;
    QLabel* lblProgress;
};

} // namespace loopconv
