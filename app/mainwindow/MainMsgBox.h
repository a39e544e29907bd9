#pragma once

#include "project/BaseProjMsgBox.h"

#include <QGuiApplication>

#include <string>

namespace loopconv {

// A message box of the main window, captioned with the program's name. It goes through the
// project layer's box hook, which the program points at MsgBox and widget tests answer.
inline int MainMsgBox(const std::string& text, int buttons, int icon) {
    return ShowMessageBox(text, QGuiApplication::applicationDisplayName().toStdString(), buttons,
                          icon);
}

} // namespace loopconv
