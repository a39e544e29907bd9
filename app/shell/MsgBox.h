#pragma once

#include <string>

namespace loopconv {

// A modal message box. buttons: 1 OK, 3 Yes/No; icon: 1 information, 2 question, 3 warning,
// 4 error; defaultButton: 1-based. Returns the standard result (OK 1, Yes 6, No 7). With no
// one to see it (unattended run, no display) the text goes to stderr as one line instead, and
// a question is answered No. Main thread only.
int MsgBox(const std::string& text, int buttons, int icon, int defaultButton);
int MsgBox(const std::string& text, const std::string& caption, int buttons, int icon,
           int defaultButton);

// Unattended runs write every box to stderr, also when there is a display.
void SetMsgBoxConsole(bool on);
// The project layer's message boxes (BaseProjMsgBox.h) go through MsgBox from now on.
void InstallMsgBoxHook();

// "Conversion failed!\r\n\r\nError message:\r\nx" -> "Conversion failed! Error message: x"
std::string OneLine(const std::string& text);

} // namespace loopconv
