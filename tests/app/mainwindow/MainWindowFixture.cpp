#include "MainWindowFixture.h"

#include "ConvertThreadV.h"
#include "mainwindow/TaskListView.h"
#include "project/AxConfig.h"
#include "project/BaseProjMsgBox.h"
#include "shell/AxApp.h"
#include "shell/MsgBox.h"
#include "shell/SyncWakeHook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>

using namespace loopconv;
using namespace testing_support;

namespace {

void EnsureApplication() {
    if (QApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace

TMainWindowTest::TMainWindowTest() {
    setenv("HOME", Home.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", (Home.Path() + ".local/share").c_str(), 1);
    EnsureApplication();
    std::filesystem::create_directories(Inputs);
    std::filesystem::create_directories(Outputs);
    ResetConfig(nullptr);
    Config().SetDefOutputDir(Outputs);
    Config().SetDefUseInputDir(false);
    App = std::make_unique<TApp>(std::vector<std::string>{});
    SetApp(App.get());
    std::filesystem::create_directories(App->TempFolder);
    WakeHook = std::make_unique<TSyncWakeHook>();
    SetMsgBoxResponder([this](const std::string& text, int buttons) {
        Boxes.push_back(text);
        if (Answer)
            return Answer(text);
        return buttons == kMbYesNo ? kIdNo : kIdOk;
    });
    Form = std::make_unique<TMainForm>();
    Rows = std::make_unique<TTaskRows>(Form->Project(), Form->TaskList());
    Form->show();
    QApplication::processEvents();
}

TMainWindowTest::~TMainWindowTest() {
    Form.reset();
    SetMsgBoxResponder(nullptr);
    WakeHook.reset();
    SetApp(nullptr);
    ResetConfig(nullptr);
}

std::string TMainWindowTest::MakeGif(const std::string& name, int frames, int width, int height) {
    const std::string file = Inputs + name;
    TTestGif gif{width, height, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, 0, {}};
    for (int i = 0; i < frames; ++i)
        gif.Frames.push_back(SolidFrame(0, 0, width, height, static_cast<uint8_t>(1 + i % 3), 4));
    WriteTestGif(file, gif);
    return file;
}

void TMainWindowTest::AddTasks(const std::vector<std::string>& files) {
    QStringList names;
    for (const std::string& file : files)
        names << QString::fromStdString(file);
    Form->AddFilesFromOutside(names);
    QApplication::processEvents();
}

QTreeWidget* TMainWindowTest::List() const {
    return Form->TaskList()->List();
}

QTreeWidgetItem* TMainWindowTest::Row(int index) const {
    return List()->topLevelItem(index);
}

TAxTask& TMainWindowTest::Task(int index) {
    return *Form->Project().Tasks.Items(index);
}

void TMainWindowTest::ClickRow(int index, Qt::KeyboardModifiers modifiers) {
    const QRect place = List()->visualItemRect(Row(index));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, modifiers,
                      QPoint(place.left() + 90, place.center().y()));
}

void TMainWindowTest::Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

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
        const TConvertThreadV* worker = Form->Project().Worker();
        return !worker || worker->Finished();
    });
    // The last posted messages.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return ended;
}
