/*
 * Sends message boxes to one installed hook, or writes them to standard error when none is set.
 */
#include "project/BaseProjMsgBox.h"

#include <iostream>

namespace loopconv {

namespace {

// The hook is a function-local static, built on first use, so a call made during static
// initialisation still finds it.
TMessageBoxHook& Hook() {
    static TMessageBoxHook hook;
    return hook;
}

} // namespace

void SetMessageBoxHook(TMessageBoxHook hook) {
    Hook() = std::move(hook);
}

int ShowMessageBox(const std::string& text, const std::string& caption, int buttons, int icon) {
    if (Hook())
        return Hook()(text, caption, buttons, icon);
    std::cerr << caption << ": " << text << std::endl;
    // Every button set other than kMbOk, kMbYesNo included, answers No.
    return buttons == kMbOk ? kIdOk : kIdNo;
}

} // namespace loopconv
