/*
 * Implements the TMainWindowTest helpers. The constructor points the project's output at the
 * fixture's own folder. The row helpers click real points in the task list's viewport. The waiting
 * helpers spin the Qt event loop until a condition holds, so that code which queues work, posts
 * messages or opens modal dialogs gets to run between a test's steps.
 */
#include "MainWindowFixture.h"

#include "loopconv/ConvertThreadV.h"
#include "mainwindow/TaskListView.h"
#include "project/AxProj.h"
#include "shell/SyncWakeHook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>

using namespace loopconv;
using namespace testing_support;

// Env is declared first, so it already holds the shown window here, and Outputs is already set, so
// the folder can be created and handed to the project. UseInputDir is cleared so that outputs go
// to that folder rather than beside the inputs.
TMainWindowTest::TMainWindowTest() : WakeHook(std::make_unique<TSyncWakeHook>()) {
    std::filesystem::create_directories(Outputs);
    Form().Project().OutputDir = Outputs;
    Form().Project().UseInputDir = false;
    // Built in the body rather than the initializer list because it needs the window's project and
    // task list.
    Rows = std::make_unique<TTaskRows>(Form().Project(), Form().TaskList());
    QApplication::processEvents();
}

// Defined here, where TSyncWakeHook is a complete type, because the unique_ptr deleter needs the
// full type.
TMainWindowTest::~TMainWindowTest() = default;

std::string TMainWindowTest::MakeGif(const std::string& name, int frames, int width, int height) {
    return Env.Gif(name, frames, width, height).toStdString();
}

void TMainWindowTest::AddTasks(const std::vector<std::string>& files) {
    QStringList names;
    for (const std::string& file : files)
        names << QString::fromStdString(file);
    Form().AddFilesFromOutside(names);
    QApplication::processEvents();
}

QTreeWidget* TMainWindowTest::List() {
    return Form().TaskList()->List();
}

QTreeWidgetItem* TMainWindowTest::Row(int index) {
    return List()->topLevelItem(index);
}

// Items gives a pointer that is dereferenced without a check, so index must be below the task
// count.
TAxTask& TMainWindowTest::Task(int index) {
    return *Form().Project().Tasks.Items(index);
}

void TMainWindowTest::ClickRow(int index, Qt::KeyboardModifiers modifiers) {
    const QRect place = List()->visualItemRect(Row(index));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, modifiers,
                      QPoint(place.left() + 90, place.center().y()));
}

void TMainWindowTest::Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void TMainWindowTest::AnswerNextModal(std::function<void(QWidget* dialog)> act) {
    // Parented to the application object so it outlives this call. It must be armed before the
    // click that opens the dialog, because that click does not return while the modal loop runs.
    // It polls every 10 ms.
    auto* poll = new QTimer(QApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            // Stopped before act runs, so timeouts during act's own event processing cannot pass
            // it a second dialog. deleteLater frees the timer once control is back in the event
            // loop.
            poll->deleteLater();
            poll->stop();
            act(dialog);
        }
    });
    poll->start(10);
}

// done() is checked before any waiting, so a condition that already holds returns true at once.
// Each round handles events for up to 20 ms, so the time-out can be overrun by about that much.
bool TMainWindowTest::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool TMainWindowTest::WaitForRunEnd() {
    const bool ended = WaitUntil([this] {
        // Having no worker at all counts as ended, as when no run was started.
        const TConvertThreadV* worker = Form().Project().Worker();
        return !worker || worker->Finished();
    });
    // The last posted messages.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return ended;
}
