/*
 * Starts the program: reads the arguments, builds the Qt application and the application object,
 * installs the message box and worker wake hooks, and then ends in one of four ways. A window run
 * without a display is refused. When another instance already runs, the file arguments go to it
 * and this one quits. Without installation information a message is shown. Otherwise the
 * configuration is loaded and the main window runs the event loop until it closes.
 */
#include "mainwindow/MainFrm.h"
#include "project/AxConfig.h"
#include "shell/AxApp.h"
#include "shell/CommandLine.h"
#include "shell/ExitCodes.h"
#include "shell/InstanceGuard.h"
#include "shell/MsgBox.h"
#include "shell/PlatformChoice.h"
#include "shell/SkinArt.h"
#include "shell/SyncWakeHook.h"

#include "loopconv/InputFile.h"
#include "loopconv/SignalWatcher.h"

#include <QApplication>
#include <QMetaObject>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

using namespace loopconv;

namespace {

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
    // Skips the program name in argv[0]; with argc 0 the range is empty instead of starting past
    // the end.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// With no display the window would wait for a user who cannot see it.
int RefuseWindowWithoutDisplay(const std::vector<std::string>& args) {
    // With arguments, the first one is reported together with InputFileProblem's account of it;
    // without any, the message shows the command form for converting without a window.
    if (!args.empty())
        std::cerr << "loopcast: cannot read \"" << args[0] << "\": " << InputFileProblem(args[0])
                  << " (and no display to open the program on)" << std::endl;
    else
        std::cerr << "loopcast: no display to open the program on; to convert without one: "
                     "loopcast IN.gif OUT.mp4"
                  << std::endl;
    return kExitNoWindow;
}

int ReportMissingInstallInfo(const TApp& app) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "Installation information missing, try \"Run as administrator\" or "
                  "reinstall \"%s\".",
                  app.GetAppTitle().c_str());
    MsgBox(text, 1, 4, 1);
    return kExitNoInstallInfo;
}

constexpr int kSignalPollMs = 100;

QStringList QtStrings(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

int RunMainWindow(TApp& app, const TSignalWatcher& signalWatcher,
                  const std::vector<std::string>& filesToAdd) {
    TMainForm form;
    // The watcher's thread may not touch the window; the event loop looks for its signal.
    QTimer signalPoll;
    // Runs on the main thread every kSignalPollMs (100 ms), so a signal reaches the window within
    // about that time; Received() is 0 until a signal has come.
    QObject::connect(&signalPoll, &QTimer::timeout, [&form, &signalWatcher] {
        if (signalWatcher.Received() != 0)
            form.StopBySignal(signalWatcher.Received());
    });
    signalPoll.start(kSignalPollMs);
    // Command-line mode runs the job without showing the window and without listening for other
    // instances.
    if (app.CmdLineMode) {
        form.RunCommandLine();
        return QApplication::exec();
    }
    // Lives until exec returns; other instances ask through it to bring this window forward or to
    // add their files.
    TInstanceServer server(
        InstanceSocketPath(), [&form] { form.ActivateFromOtherInstance(); },
        [&form](const std::vector<std::string>& files) {
            form.AddFilesFromOutside(QtStrings(files));
        });
    server.Listen();
    form.show();
    // Queued, so the files are added once the event loop runs and the window is on screen.
    // filesToAdd stays valid because the temporary that main passes lives until this call, and so
    // exec, returns.
    if (!filesToAdd.empty())
        QMetaObject::invokeMethod(
            &form, [&form, &filesToAdd] { form.AddFilesFromOutside(QtStrings(filesToAdd)); },
            Qt::QueuedConnection);
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    // First, so that a signal during the start ends the program once its window runs.
    const TSignalWatcher signalWatcher(nullptr);
    const std::vector<std::string> args = ArgumentsOf(argc, argv);
    // Called before QApplication is constructed; its result later decides whether a window may be
    // opened.
    const bool noDisplay = SelectHeadlessPlatform();
    QApplication uiApp(argc, argv);
    TApp app(args);
    SetApp(&app);
    QApplication::setApplicationDisplayName(QString::fromStdString(app.GetAppTitle()));
    QApplication::setDesktopFileName(QStringLiteral("loopcast"));
    QApplication::setWindowIcon(ProgramIcon());
    SetMsgBoxConsole(app.CmdLineMode);
    InstallMsgBoxHook();
    // Declared after uiApp, so it is destroyed first and the hook is removed while the Qt
    // application still exists.
    const TSyncWakeHook syncWakeHook;
    app.Startup();
    Config();

    int exitCode = kExitOk;
    // Both window-only checks are skipped in command-line mode, and the display check comes first,
    // so a run without a display never hands its files to another instance.
    if (!app.CmdLineMode && noDisplay) {
        exitCode = RefuseWindowWithoutDisplay(args);
    } else if (!app.CmdLineMode && !app.CheckSingleInstance()) {
        // exitCode stays kExitOk: passing the files on counts as a normal end.
        SignalRunningInstance(InstanceSocketPath(), FilesToAdd(args));
    } else if (!app.HasInstallInfo()) {
        exitCode = ReportMissingInstallInfo(app);
    } else {
        Config().Load();
        app.SyncInstallGUID();
        exitCode = RunMainWindow(app, signalWatcher, FilesToAdd(args));
    }
    // Cleared so the global no longer points at app when app is destroyed on return.
    SetApp(nullptr);
    return exitCode;
}
