/*
 * Runs conversions for the main window. Starting a run marks the tasks to convert, switches the
 * window into its converting state and starts the project's conversion with a notify target that
 * carries a run number. The engine's messages come back as custom events; events from older runs
 * are dropped, and the rest update the progress strip, the task rows and the dialogs. In
 * command-line mode the same path prepares one task from the command line, reports to standard
 * error and ends the application with an exit code through Terminate, which acts only once.
 */
#include "mainwindow/ConvertControl.h"

#include "dialogs/OverwriteFrm.h"
#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"
#include "loopconv/GPImageType.h"
#include "loopconv/OfferedFormats.h"
#include "loopconv/SignalWatcher.h"
#include "mainwindow/LogoOverlay.h"
#include "mainwindow/MainMsgBox.h"
#include "mainwindow/OutputPanel.h"
#include "project/BaseProjMsgBox.h"
#include "project/LogObj.h"
#include "project/TaskHelpers.h"
#include "shell/AxApp.h"
#include "shell/ConsoleProgress.h"
#include "shell/EngineEvents.h"
#include "shell/ExitCodes.h"
#include "shell/SkinArt.h"
#include "shell/UIUtils.h"
#include "widgets/Anchors.h"
#include "widgets/SknButton.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QUrl>

#include <algorithm>
#include <iostream>
#include <unistd.h>

namespace loopconv {

// The Convert button and the panel's Extract button share one handler, which differs only in the
// image mode flag.
TConvertControl::TConvertControl(TAxProj& project, const TTaskRows& rows, TOutputPanel* panel,
                                 QWidget* window, QWidget* progressStrip,
                                 std::vector<QWidget*> listButtons)
    : QObject(window), FProject(project), FRows(rows), FPanel(panel), FWindow(window),
      FListButtons(std::move(listButtons)) {
    CreateButtons(window);
    CreateProgress(progressStrip);
    connect(btnConvert, &TsknButton::clicked, this, [this] { btnConvertClick(false); });
    connect(FPanel->ExtractButton(), &TsknButton::clicked, this, [this] { btnConvertClick(true); });
    connect(btnCancel, &TsknButton::clicked, this, &TConvertControl::btnCancelClick);
}

TConvertControl::~TConvertControl() {
    // The run target was created with this control as its receiver, so it is detached before the
    // control goes away.
    if (FRunTarget)
        FRunTarget->Detach();
}

void TConvertControl::CreateButtons(QWidget* window) {
    // Both buttons get the same rectangle; SetConvertingState shows only one of them at a time.
    const QRect place(700, 400, 122, 52);
    btnConvert = NewSkinButton(window, "btnConvert", "convert", place, akRight | akBottom);
    btnCancel = NewSkinButton(window, "btnCancel", "cancel", place, akRight | akBottom);
    btnConvert->setToolTip(QStringLiteral("Convert"));
    btnCancel->setToolTip(QStringLiteral("Cancel"));
    btnCancel->hide();
}

void TConvertControl::CreateProgress(QWidget* progressStrip) {
    ProgressBar1 = new QProgressBar(progressStrip);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(128, 7, 330, 16);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setStyleSheet(QStringLiteral(
        "QProgressBar { background: #103168; border: 1px solid #c8d6ee; border-radius: 4px; }"
        "QProgressBar::chunk { background: white; border-radius: 3px; }"));
    ProgressBar1->hide();
    lblProgress = new QLabel(progressStrip);
    lblProgress->setObjectName("lblProgress");
    lblProgress->move(469, 7);
    lblProgress->setFont(DesignFont(QStringLiteral("Arial"), 11));
    lblProgress->setStyleSheet(QStringLiteral("color: white;"));
    lblProgress->hide();
}

void TConvertControl::PlaceProgress() {
    // The design's place, unless the strip's check box caption (or its translation) reaches
    // into it.
    QWidget* strip = ProgressBar1->parentWidget();
    // 128 is the design's x at 96 DPI, scaled to the screen; at 144 DPI it becomes 192. After
    // that, the bar moves right of any visible sibling's preferred width plus a 6 pixel gap.
    int left = strip->logicalDpiX() * 128 / 96;
    for (const QWidget* other : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != ProgressBar1 && other != lblProgress && other->isVisible())
            left = std::max(left, other->x() + other->sizeHint().width() + 6);
    ProgressBar1->move(left, ProgressBar1->y());
    // The count label follows 12 pixels right of the bar's right edge.
    lblProgress->move(ProgressBar1->geometry().right() + 12, lblProgress->y());
}

void TConvertControl::AdjustLayout(int clientWidth, int clientHeight) {
    // The buttons stay 180 pixels from the right and 80 from the bottom; for example a 900 x 600
    // client area puts them at (720, 520).
    const QRect place(clientWidth - 180, clientHeight - 80, btnConvert->width(),
                      btnConvert->height());
    btnConvert->setGeometry(place);
    btnCancel->setGeometry(place);
}

void TConvertControl::btnConvertClick(bool imageMode) {
    // The panel's values are written to the current task before any task is marked or run.
    FPanel->SavePanelToTask(FRows.CurrentTask(), nullptr);
    // Extracting without batch mode converts only the current task; every other start uses the
    // checked rows and stops here when no row is checked.
    if (imageMode && !FPanel->BatchExtract())
        MarkCurrentTaskOnly();
    else if (!MarkCheckedRows())
        return;
    EnterConvertingState();
    StartConvert(imageMode, [this](const std::string& fileName) { return AskOverwrite(fileName); });
}

// Copies each row's check box into its task and clears the row's icon and progress text. Rows
// without a task or list item are skipped, and the message tells an empty list apart from one
// where nothing is checked.
bool TConvertControl::MarkCheckedRows() {
    bool any = false;
    for (int i = 0; i < FRows.RowCount(); ++i) {
        TAxTask* task = FRows.TaskOfRow(i);
        QTreeWidgetItem* row = FRows.FindListItem(task);
        if (!task || !row)
            continue;
        task->Checked = FRows.RowChecked(i);
        any = any || task->Checked;
        FRows.ResetRowIcon(row, *task);
        FRows.SetProgressText(row, QString());
    }
    if (any)
        return true;
    MainMsgBox(FRows.RowCount() == 0 ? "Please add gif files you want to convert."
                                     : "Please select gif files you want to convert.",
               kMbOk, kMbIconError);
    return false;
}

// Every task is unchecked first, so with no current task nothing is marked to convert.
void TConvertControl::MarkCurrentTaskOnly() {
    for (int i = 0; i < FProject.Tasks.Count(); ++i)
        FProject.Tasks.Items(i)->Checked = false;
    if (TAxTask* task = FRows.CurrentTask())
        task->Checked = true;
}

void TConvertControl::EnterConvertingState() {
    SetConvertingState(true);
}

void TConvertControl::LeaveConvertingState() {
    SetConvertingState(false);
}

// While converting, Cancel replaces Convert in the same place, and the list buttons and the panel
// are disabled so the tasks cannot change during the run.
void TConvertControl::SetConvertingState(bool on) {
    FConverting = on;
    btnCancel->setVisible(on);
    btnConvert->setVisible(!on);
    for (QWidget* button : FListButtons)
        button->setEnabled(!on);
    FPanel->EnablePanel(!on);
}

void TConvertControl::btnCancelClick() {
    AskCancel();
}

// Returns true when no conversion is left running: either none was running, so nothing is asked,
// or the user agreed to cancel. It returns false when the user said no.
bool TConvertControl::AskCancel() {
    if (FConverting && MainMsgBox("Cancel conversion now?", kMbYesNo, kMbIconQuestion) == kIdYes) {
        // The worker stops on its own time; the window is idle at once.
        FProject.StopConvert();
        LeaveConvertingState();
    }
    return !FConverting;
}

TOverwriteFlag TConvertControl::AskOverwrite(const std::string& fileName) {
    return ShowOverwritePrompt(fileName, FWindow);
}

void TConvertControl::StartConvert(bool imageMode, TOverwritePromptProc onOverwritePrompt) {
    if (FRunTarget)
        FRunTarget->Detach();
    // Every run gets a new target with the next run number; customEvent compares that number, so
    // messages still queued from an earlier run are ignored.
    FRunTarget = std::make_shared<TQtNotifyTarget>(this, ++FRunNumber);
    // A fresh logo per run: the file is read again, and a worker of an earlier run keeps
    // drawing with its own.
    FLogo.reset();
    // The overlay stays empty when the project has no logo, so the run draws no logo.
    TCustomDrawGIFProc overlay;
    if (FProject.UseLogo) {
        FLogo = TLogoOverlay::FromProject(FProject);
        overlay = TLogoOverlay::Hook(FLogo);
    }
    FProject.Convert(FRunTarget, imageMode, std::move(onOverwritePrompt), std::move(overlay));
}

void TConvertControl::customEvent(QEvent* event) {
    // Only engine events are handled here; every other event type goes on to QObject.
    if (event->type() != TEngineEvent::EventType()) {
        QObject::customEvent(event);
        return;
    }
    const auto* engineEvent = static_cast<TEngineEvent*>(event);
    // A cancelled run may still have messages queued when the next one starts.
    if (engineEvent->RunNumber == FRunNumber)
        HandleEngineMessage(engineEvent->Message);
}

void TConvertControl::HandleEngineMessage(const TEngineMessage& message) {
    switch (message.Msg) {
    case kMsgProgress:
        HandleProgress(message);
        break;
    case kMsgSuccess:
        HandleTaskDone(message);
        break;
    case kMsgError:
        HandleError(message);
        break;
    case kMsgFinish:
        HandleFinish(message);
        break;
    case kMsgWarning:
        HandleWarning(message);
        break;
    default:
        break;
    }
}

QTreeWidgetItem* TConvertControl::RowOfRunTask(int64_t index) const {
    // The engine gives an index among the checked tasks, not a list row; the result is null when
    // no row matches.
    return FRows.FindListItem(FProject.GetCheckedTask(static_cast<int>(index)));
}

void TConvertControl::HandleProgress(const TEngineMessage& message) {
    // WParam packs the task index into its low 16 bits and the task count into the next 16; for
    // example 0x00050002 gives index 2 of 5.
    const int index = static_cast<int>(message.WParam & 0xFFFF);
    const int count = static_cast<int>((message.WParam >> 16) & 0xFFFF);
    const int percent = static_cast<int>(message.LParam);
    // In console mode only the percentage is shown on the console; the bar and the rows are left
    // alone.
    if (FConsole) {
        FConsole->Update(percent);
        return;
    }
    lblProgress->setText(QStringLiteral("%1 / %2").arg(index + 1).arg(count));
    lblProgress->adjustSize();
    // The bar counts the running task as done.
    if (count > 0)
        ProgressBar1->setValue(RoundHalfEven((index + 1) * 100.0 / count));
    // The label was just resized for its new text, so the bar and the label are placed again
    // before they are shown.
    PlaceProgress();
    ProgressBar1->show();
    lblProgress->show();
    if (QTreeWidgetItem* row = RowOfRunTask(index)) {
        FRows.SetRowIcon(row, TTaskRows::kIconConverting);
        FRows.SetProgressText(row, QStringLiteral("%1%").arg(percent));
        FRows.ScrollIntoView(row);
    }
}

void TConvertControl::HandleTaskDone(const TEngineMessage& message) {
    // In command-line mode the first finished task ends the run: its output path goes to standard
    // error and the application exits with kExitOk.
    if (App().CmdLineMode) {
        if (FConsole)
            FConsole->Finish();
        std::cerr << "loopcast: wrote " << CommandLineOutput() << std::endl;
        Terminate(kExitOk);
        return;
    }
    if (QTreeWidgetItem* row = RowOfRunTask(message.LParam)) {
        FRows.SetRowIcon(row, TTaskRows::kIconDone);
        FRows.SetProgressText(row, QStringLiteral("100%"));
    }
}

void TConvertControl::HandleError(const TEngineMessage& message) {
    const std::string text = message.Text;
    if (FConsole)
        FConsole->Finish();
    // The failed task's row is marked whether or not the error came from cancelling.
    if (QTreeWidgetItem* row = RowOfRunTask(message.LParam))
        FRows.SetRowIcon(row, TTaskRows::kIconFailed);
    if (!App().CmdLineMode)
        LeaveConvertingState();
    // A user's cancel produces no error box; in command-line mode any other failure is shown
    // before the application exits with kExitConvertFailed.
    if (text != kUserCancel)
        MainMsgBox("Conversion failed!\r\n\r\nError message:\r\n" + text, kMbOk, kMbIconWarning);
    if (App().CmdLineMode)
        Terminate(kExitConvertFailed);
}

void TConvertControl::HandleWarning(const TEngineMessage& message) {
    // Every warning goes to the log; only in command-line mode is it also written to standard
    // error, after the console progress line is finished.
    MsgOut("Warning: " + message.Text);
    if (!App().CmdLineMode)
        return;
    if (FConsole)
        FConsole->Finish();
    std::cerr << "loopcast: warning: " << message.Text << std::endl;
}

void TConvertControl::StopBySignal(int signal) {
    // Only the first signal counts; later signals return here, so the exit code stays that of the
    // first.
    if (FStopSignal != 0)
        return;
    FStopSignal = signal;
    MsgOut(std::string("Stopped by ") + TSignalWatcher::NameOf(signal));
    // Stops the worker only when one exists, then exits with the code that belongs to the signal.
    if (FProject.Worker())
        FProject.StopConvert();
    Terminate(TSignalWatcher::ExitCodeOf(signal));
}

void TConvertControl::HandleFinish(const TEngineMessage& message) {
    if (App().CmdLineMode) {
        // Reached without a task done only when nothing was written.
        if (!FTerminating) {
            std::cerr << "loopcast: nothing was converted" << std::endl;
            Terminate(kExitConvertFailed);
        }
        return;
    }
    LeaveConvertingState();
    // A WParam of 0 or less skips the success question; the window is already idle again.
    if (message.WParam <= 0)
        return;
    if (MainMsgBox("Convert successfully. Click [Yes] to open the folder of the output file.",
                   kMbYesNo, kMbIconQuestion) != kIdYes)
        return;
    // LParam picks the checked task whose folder is opened; when none matches, the first task's
    // folder is used, and with no tasks nothing is opened.
    const TAxTask* task = FProject.GetCheckedTask(static_cast<int>(message.LParam));
    if (!task && FProject.Tasks.Count() > 0)
        task = FProject.Tasks.Items(0);
    if (task)
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(QString::fromStdString(FProject.GetOutputFolder(*task))));
}

void TConvertControl::Terminate(int exitCode) {
    // Only the first request sets the exit code; a later Terminate, such as one from HandleFinish
    // after a task is done, returns here.
    if (FTerminating)
        return;
    FTerminating = true;
    if (FStopSignal != 0) {
        if (FConsole)
            FConsole->Finish();
        std::cerr << "loopcast: stopped by " << TSignalWatcher::NameOf(FStopSignal)
                  << " (a running conversion is cancelled and its temporary files removed)"
                  << std::endl;
    }
    // Queued, so that a request made before the event loop runs still ends it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); },
        Qt::QueuedConnection);
}

std::string TConvertControl::CommandLineOutput() const {
    // This is empty when no command-line task was added.
    if (!FCmdTask)
        return {};
    // An image run writes a folder of frames, so the folder is reported; a video run reports the
    // output file.
    return FCmdImageMode ? FProject.GetOutputFolder(*FCmdTask) : FProject.GetOutputFile(*FCmdTask);
}

bool TConvertControl::PrepareCommandLineTask() {
    const TApp& app = App();
    try {
        // An input that cannot be added ends the application with kExitBadInput.
        FCmdTask = &FProject.AddTask(app.CmdInputFile);
    } catch (const EConvertError& error) {
        MainMsgBox(error.what(), kMbOk, kMbIconError);
        Terminate(kExitBadInput);
        return false;
    }
    FCmdTask->Checked = true;
    if (!app.CmdOutput.empty()) {
        // Without an image format the output is a file path, which supplies both the task title
        // and the output folder. With an image format the output is a folder, and a directory
        // separator is appended to it.
        if (app.CmdImageFormat.empty()) {
            FCmdTask->Title = FileNameWithoutExt(app.CmdOutput);
            FProject.OutputDir = ExtractFilePath(app.CmdOutput);
        } else {
            FProject.OutputDir = AddDirChar(app.CmdOutput);
        }
        // The output location comes from the command line, so the input file's folder is no longer
        // used for output.
        FProject.UseInputDir = false;
        if (app.CmdImageFormat.empty()) {
            // The output extension chooses the video format; an extension that is not offered ends
            // the application with kExitBadFormat.
            const uint8_t id = FormatFromExtension(ExtractFileExt(app.CmdOutput));
            if (!IsFormatOffered(id)) {
                MainMsgBox("Unsupported output file type: " + app.CmdOutput + " (use " +
                               OfferedExtensionsText() + ")",
                           kMbOk, kMbIconError);
                Terminate(kExitBadFormat);
                return false;
            }
            SetVideoFormat(*FCmdTask, id, FCmdTask->VideoQuality, true);
            UpdateOutputValues(*FCmdTask);
        }
    }
    if (!app.CmdImageFormat.empty()) {
        // An unknown image keyword falls back to itBMP, and only the low 8 bits of the quality are
        // kept, so 300 becomes 44.
        FCmdTask->ImageFormat = ImageTypeFromKeyword(app.CmdImageFormat).value_or(itBMP);
        FCmdTask->ImageQuality = static_cast<uint8_t>(app.CmdImageQuality & 0xFF);
    }
    return true;
}

void TConvertControl::RunCommandLine() {
    if (!PrepareCommandLineTask())
        return;
    // Image mode is decided by the image format switch alone, and it also picks which path
    // CommandLineOutput reports.
    FCmdImageMode = !App().CmdImageFormat.empty();
    // The console progress is told whether standard error is a terminal.
    FConsole = std::make_unique<TConsoleProgress>(std::cerr, ExtractFileName(App().CmdInputFile),
                                                  isatty(STDERR_FILENO) == 1);
    // No overwrite prompt is passed, so the command-line run never opens the overwrite dialog that
    // a window run uses.
    StartConvert(FCmdImageMode, nullptr);
}

} // namespace loopconv
