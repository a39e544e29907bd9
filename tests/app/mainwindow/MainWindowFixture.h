#pragma once

#include "MainWindowTestEnv.h"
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
class TSyncWakeHook;
} // namespace loopconv

// The shared main window environment plus what conversions from the window need: the
// program's wake-up of synchronised calls (the overwrite prompt runs on the main thread), an
// output folder of its own, and helpers for rows and runs.
class TMainWindowTest : public ::testing::Test {
protected:
    TMainWindowTest();
    ~TMainWindowTest() override;

    // A small animation in the input folder; frames x (width x height).
    std::string MakeGif(const std::string& name, int frames = 4, int width = 32, int height = 24);
    // Adds the files as the window does for dropped files.
    void AddTasks(const std::vector<std::string>& files);

    loopconv::TMainForm& Form() { return Env.Form(); }
    QTreeWidget* List();
    QTreeWidgetItem* Row(int index);
    loopconv::TAxTask& Task(int index);
    // A real click on the row, with the modifiers (Ctrl adds to the selection).
    void ClickRow(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void Click(QWidget* widget);
    // Message boxes shown so far; answers are queued with Env.Boxes().QueueAnswer.
    const std::vector<std::string>& Boxes() { return Env.Boxes().Texts(); }

    template <class T> T* Find(const char* name) const {
        T* widget = Env.Child<T>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The next modal dialog, once it shows, is handed to act (which answers it).
    static void AnswerNextModal(std::function<void(QWidget* dialog)> act);

    // Runs the event loop until done() holds or the time is over; false on time-out.
    static bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 60000);
    // Until the run's worker has ended and every message it posted is handled.
    bool WaitForRunEnd();

    TMainWindowTestEnv Env;
    std::unique_ptr<loopconv::TSyncWakeHook> WakeHook;
    std::unique_ptr<loopconv::TTaskRows> Rows;
    std::string Inputs = Env.Dir().Path();
    std::string Outputs = Env.Dir().Path() + "out/";
};
