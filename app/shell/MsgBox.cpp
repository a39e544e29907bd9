/*
 * Shows message boxes as Qt dialogs or, when nobody can see them, writes them to stderr as one
 * line with a fixed answer. MsgBox decides on each call, from the console flag, the platform and
 * the application type. InstallMsgBoxHook sends the project layer's boxes through the same choice.
 */
#include "shell/MsgBox.h"

#include "project/BaseProjMsgBox.h"
#include "shell/PlatformChoice.h"

#include <QApplication>
#include <QMessageBox>

#include <iostream>

namespace loopconv {

namespace {

// Set by SetMsgBoxConsole and checked on every MsgBox call.
bool ConsoleOnly = false;

QMessageBox::Icon IconOf(int icon) {
    switch (icon) {
    case kMbIconInformation:
        return QMessageBox::Information;
    case kMbIconQuestion:
        return QMessageBox::Question;
    case kMbIconWarning:
        return QMessageBox::Warning;
    case kMbIconError:
        return QMessageBox::Critical;
    default:
        // Unknown icon codes, including 0, show no icon.
        return QMessageBox::NoIcon;
    }
}

int ConsoleAnswer(const std::string& text, int buttons) {
    std::cerr << "loopcast: " << OneLine(text) << std::endl;
    // A Yes/No question is answered No; every other button set reads as OK.
    return buttons == kMbYesNo ? kIdNo : kIdOk;
}

int ShowBox(const std::string& text, const std::string& caption, int buttons, int icon,
            int defaultButton) {
    QMessageBox box(IconOf(icon), QString::fromStdString(caption), QString::fromStdString(text));
    if (buttons == kMbYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Only a defaultButton of 2 selects No; any other value, including 0, makes Yes the
        // default.
        box.setDefaultButton(defaultButton == 2 ? QMessageBox::No : QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int answer = box.exec();
    if (answer == QMessageBox::Yes)
        return kIdYes;
    if (answer == QMessageBox::No)
        return kIdNo;
    // Any result other than Yes or No reads as OK.
    return kIdOk;
}

} // namespace

std::string OneLine(const std::string& text) {
    std::string line;
    bool pendingBreak = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            // A break is remembered only after some text. Leading breaks therefore vanish, a run
            // of CR/LF collapses into one space, and trailing breaks add nothing.
            pendingBreak = !line.empty();
            continue;
        }
        // No extra space is added when the text already ends in one.
        if (pendingBreak && line.back() != ' ')
            line += ' ';
        pendingBreak = false;
        line += c;
    }
    return line;
}

int MsgBox(const std::string& text, const std::string& caption, int buttons, int icon,
           int defaultButton) {
    // QMessageBox needs a QApplication; a core or GUI application without widgets takes the
    // console path.
    if (ConsoleOnly || IsHeadlessPlatform() || !qobject_cast<QApplication*>(qApp))
        return ConsoleAnswer(text, buttons);
    return ShowBox(text, caption, buttons, icon, defaultButton);
}

int MsgBox(const std::string& text, int buttons, int icon, int defaultButton) {
    return MsgBox(text, QGuiApplication::applicationDisplayName().toStdString(), buttons, icon,
                  defaultButton);
}

void SetMsgBoxConsole(bool on) {
    ConsoleOnly = on;
}

void InstallMsgBoxHook() {
    SetMessageBoxHook([](const std::string& text, const std::string& caption, int buttons,
                         int icon) { return MsgBox(text, caption, buttons, icon, 1); });
}

} // namespace loopconv
