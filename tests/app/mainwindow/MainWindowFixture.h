#pragma once

#include "TestGif.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/TaskRows.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace loopconv {
class TApp;
class TSyncWakeHook;
} // namespace loopconv

// The main window, shown on the offscreen platform, with its own user data folder, an
// application object, the synchronised-call wake-up of the real program and scripted answers
// for message boxes.
class TMainWindowTest : public ::testing::Test {
protected:
    TMainWindowTest();
    ~TMainWindowTest() override;

    // A small animation file made here; frames x (width x height).
    std::string MakeGif(const std::string& name, int frames = 4, int width = 32, int height = 24);
    // Adds the files as the window does for dropped files; returns the rows.
    void AddTasks(const std::vector<std::string>& files);

    QTreeWidget* List() const;
    QTreeWidgetItem* Row(int index) const;
    loopconv::TAxTask& Task(int index);
    // A real click on the row, with the modifiers (Ctrl adds to the selection).
    void ClickRow(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Click(QWidget* widget);

    template <class T> T* Find(const char* name) const {
        T* widget = Form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Runs the event loop until done() holds or the time is over; false on time-out.
    static bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 60000);
    // Until the run's worker has ended and every message it posted is handled.
    bool WaitForRunEnd();

    // Every message box shown, in order; the answer comes from Answer (OK by default, No for
    // a question).
    std::vector<std::string> Boxes;
    std::function<int(const std::string& text)> Answer;

    testing_support::TTempDir Home;
    std::string Inputs = Home.Path() + "in/";
    std::string Outputs = Home.Path() + "out/";
    std::unique_ptr<loopconv::TApp> App;
    std::unique_ptr<loopconv::TSyncWakeHook> WakeHook;
    std::unique_ptr<loopconv::TMainForm> Form;
    std::unique_ptr<loopconv::TTaskRows> Rows;
};
