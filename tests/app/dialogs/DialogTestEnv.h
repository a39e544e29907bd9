#pragma once

#include "TestGif.h"
#include "widgets/Pickers.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

class QWidget;

// What every dialog test needs: a QApplication on the offscreen platform, a fresh user data
// folder with a default configuration, and pickers that answer without a native dialog.
class TDialogTestEnv {
public:
    TDialogTestEnv();
    ~TDialogTestEnv();
    TDialogTestEnv(const TDialogTestEnv&) = delete;
    TDialogTestEnv& operator=(const TDialogTestEnv&) = delete;

    // A one-frame GIF of this size.
    std::string Gif(const std::string& name, int width, int height) const;

    // What the pickers answer next ("" = cancelled, invalid = cancelled), and what they were
    // asked.
    QString NextFile;
    QString NextFolder;
    QColor NextColour;
    QString AskedStart;
    int PickerCalls = 0;

    testing_support::TTempDir Dir;

private:
    loopconv::TPickers FSystemPickers;
};

// A named control of a window; a test failure when it has none.
template <class T> T* ControlOf(const QWidget* window, const char* name) {
    T* control = window->findChild<T*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// The three ways to leave a dialog without OK.
enum TLeaveWay { lwCancel, lwClose, lwEscape };
void LeaveWithout(QWidget* dialog, TLeaveWay way);
// The next modal dialog is answered, once it shows, with OK or with Escape.
void AnswerNextModal(bool ok);

// Shows the window and makes it the active one, so that it takes the keyboard.
void ShowActive(QWidget* window);
// A real click on a control, and a key typed into the focused one.
void ClickOn(QWidget* control);
// Replaces an edit's (or editable combo's) text by typing it, then leaves it with Tab.
void TypeInto(QWidget* edit, const QString& text);
// Picks an item of a combo box through its keyboard, as a user does.
void ChooseItem(QWidget* combo, int index);
