#include "mainwindow/ConvertControl.h"

#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"
#include "loopconv/GPImageType.h"
#include "loopconv/OfferedFormats.h"
#include "loopconv/SignalWatcher.h"
#include "project/BaseProjMsgBox.h"
#include "project/LogObj.h"
#include "project/TaskHelpers.h"
#include "shell/AxApp.h"
#include "shell/ConsoleProgress.h"
#include "shell/EngineEvents.h"
#include "shell/ExitCodes.h"
#include "shell/MsgBox.h"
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

#include <iostream>
#include <unistd.h>

namespace loopconv {

namespace {} // namespace

TConvertControl::TConvertControl(TAxProj& project, QWidget* window, QWidget* progressStrip)
    : QObject(window), FProject(project) {
    CreateButtons(window);
    CreateProgress(progressStrip);
}

TConvertControl::~TConvertControl() {
    if (FRunTarget)
        FRunTarget->Detach();
}

void TConvertControl::CreateButtons(QWidget* window) {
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
        "QProgressBar { background: #104931; border: 1px solid #c8d6ee; border-radius: 4px; }"
        "QProgressBar::chunk { background: white; border-radius: 3px; }"));
    ProgressBar1->hide();
    lblProgress = new QLabel(progressStrip);
    lblProgress->setObjectName("lblProgress");
    lblProgress->move(469, 7);
    lblProgress->setFont(DesignFont(QStringLiteral("Arial"), 11));
    lblProgress->setStyleSheet(QStringLiteral("color: white;"));
    lblProgress->hide();
}

void TConvertControl::AdjustLayout(int clientWidth, int clientHeight) {
    const QRect place(clientWidth - 180, clientHeight - 80, btnConvert->width(),
                      btnConvert->height());
    btnConvert->setGeometry(place);
    btnCancel->setGeometry(place);
}

bool TConvertControl::AskCancel() {
    if (FConverting && MsgBox("Cancel conversion now?", kMbYesNo, kMbIconQuestion, 1) == kIdYes) {
        FProject.StopConvert();
        FConverting = false;
        btnCancel->hide();
        btnConvert->show();
    }
    return !FConverting;
}

void TConvertControl::StartConvert(bool imageMode, TOverwritePromptProc onOverwritePrompt) {
    if (FRunTarget)
        FRunTarget->Detach();
    FRunTarget = std::make_shared<TQtNotifyTarget>(this, ++FRunNumber);
    FProject.Convert(FRunTarget, imageMode, std::move(onOverwritePrompt), nullptr);
}

void TConvertControl::customEvent(QEvent* event) {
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

void TConvertControl::HandleProgress(const TEngineMessage& message) {
    const int index = static_cast<int>(message.WParam & 0xFFFF);
    const int count = static_cast<int>((message.WParam >> 16) & 0xFFFF);
    const int percent = static_cast<int>(message.LParam);
    if (FConsole) {
        FConsole->Update(percent);
        return;
    }
    ProgressBar1->setValue(percent);
    lblProgress->setText(QStringLiteral("%1 / %2").arg(index + 1).arg(count));
    lblProgress->adjustSize();
}

void TConvertControl::HandleTaskDone(const TEngineMessage&) {
    if (!App().CmdLineMode)
        return;
    if (FConsole)
        FConsole->Finish();
    std::cerr << "loopcast: wrote " << CommandLineOutput() << std::endl;
    Terminate(kExitOk);
}

void TConvertControl::HandleError(const TEngineMessage& message) {
    const std::string text = message.Text;
    if (FConsole)
        FConsole->Finish();
    if (text != kUserCancel)
        MsgBox("Conversion failed!\r\n\r\nError message:\r\n" + text, kMbOk, kMbIconWarning, 1);
    if (App().CmdLineMode)
        Terminate(kExitConvertFailed);
}

void TConvertControl::HandleWarning(const TEngineMessage& message) {
    MsgOut("Warning: " + message.Text);
    if (!App().CmdLineMode)
        return;
    if (FConsole)
        FConsole->Finish();
    std::cerr << "loopcast: warning: " << message.Text << std::endl;
}

void TConvertControl::StopBySignal(int signal) {
    if (FStopSignal != 0)
        return;
    FStopSignal = signal;
    MsgOut(std::string("Stopped by ") + TSignalWatcher::NameOf(signal));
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
    if (message.WParam <= 0)
        return;
    if (MsgBox("Convert successfully. Click [Yes] to open the folder of the output file.", kMbYesNo,
               kMbIconQuestion, 1) != kIdYes)
        return;
    const TAxTask* task = FProject.GetCheckedTask(static_cast<int>(message.LParam));
    if (!task && FProject.Tasks.Count() > 0)
        task = FProject.Tasks.Items(0);
    if (task)
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(QString::fromStdString(FProject.GetOutputFolder(*task))));
}

void TConvertControl::Terminate(int exitCode) {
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
    if (!FCmdTask)
        return {};
    return FCmdImageMode ? FProject.GetOutputFolder(*FCmdTask) : FProject.GetOutputFile(*FCmdTask);
}

bool TConvertControl::PrepareCommandLineTask() {
    const TApp& app = App();
    try {
        FCmdTask = &FProject.AddTask(app.CmdInputFile);
    } catch (const EConvertError& error) {
        MsgBox(error.what(), kMbOk, kMbIconError, 1);
        Terminate(kExitBadInput);
        return false;
    }
    FCmdTask->Checked = true;
    if (!app.CmdOutput.empty()) {
        if (app.CmdImageFormat.empty()) {
            FCmdTask->Title = FileNameWithoutExt(app.CmdOutput);
            FProject.OutputDir = ExtractFilePath(app.CmdOutput);
        } else {
            FProject.OutputDir = AddDirChar(app.CmdOutput);
        }
        FProject.UseInputDir = false;
        if (app.CmdImageFormat.empty()) {
            const uint8_t id = FormatFromExtension(ExtractFileExt(app.CmdOutput));
            if (!IsFormatOffered(id)) {
                MsgBox("Unsupported output file type: " + app.CmdOutput + " (use " +
                           OfferedExtensionsText() + ")",
                       kMbOk, kMbIconError, 1);
                Terminate(kExitBadFormat);
                return false;
            }
            SetVideoFormat(*FCmdTask, id, FCmdTask->VideoQuality, true);
            UpdateOutputValues(*FCmdTask);
        }
    }
    if (!app.CmdImageFormat.empty()) {
        FCmdTask->ImageFormat = ImageTypeFromKeyword(app.CmdImageFormat).value_or(itBMP);
        FCmdTask->ImageQuality = static_cast<uint8_t>(app.CmdImageQuality & 0xFF);
    }
    return true;
}

void TConvertControl::RunCommandLine() {
    if (!PrepareCommandLineTask())
        return;
    FCmdImageMode = !App().CmdImageFormat.empty();
    FConsole = std::make_unique<TConsoleProgress>(std::cerr, ExtractFileName(App().CmdInputFile),
                                                  isatty(STDERR_FILENO) == 1);
    StartConvert(FCmdImageMode, nullptr);
}

} // namespace loopconv
