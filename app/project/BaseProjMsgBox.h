#pragma once

#include <functional>
#include <string>

namespace loopconv {

// Message boxes of the project layer, which knows no widgets: the program installs a hook that
// shows them. Button sets, icon kinds and results use the standard dialog numbers.
inline constexpr int kMbOk = 1;
inline constexpr int kMbYesNo = 3;
inline constexpr int kMbIconInformation = 1;
inline constexpr int kMbIconQuestion = 2;
inline constexpr int kMbIconWarning = 3;
inline constexpr int kMbIconError = 4;
inline constexpr int kIdOk = 1;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

using TMessageBoxHook =
    std::function<int(const std::string& text, const std::string& caption, int buttons, int icon)>;

// An empty hook removes the installed one.
void SetMessageBoxHook(TMessageBoxHook hook);

// Shows the box through the hook and returns its result. Without a hook the text goes to
// standard error, and the answer is OK, or No for a question.
int ShowMessageBox(const std::string& text, const std::string& caption, int buttons, int icon);

} // namespace loopconv
