/*
 * Prints conversion progress for one input: on a terminal, one line rewritten in place at every
 * percent, otherwise a new line at each 10 percent. Only rising values are printed, and Finish
 * ends the line and resets the count for the next run.
 */
#include "shell/ConsoleProgress.h"

#include <algorithm>

namespace loopconv {

TConsoleProgress::TConsoleProgress(std::ostream& out, std::string inputName, bool terminal)
    : FOut(out), FInputName(std::move(inputName)), FTerminal(terminal) {}

void TConsoleProgress::Update(int percent) {
    percent = std::clamp(percent, 0, 100);
    // Off a terminal 47 is shown as 40.
    const int shown = FTerminal ? percent : percent / 10 * 10;
    // Repeated or falling values print nothing.
    if (shown <= FLastShown)
        return;
    FLastShown = shown;
    const std::string line =
        "loopcast: converting " + FInputName + ": " + std::to_string(shown) + "%";
    if (FTerminal)
        FOut << '\r' << line << std::flush;
    else
        FOut << line << std::endl;
}

void TConsoleProgress::Finish() {
    // Ends the carriage-return line only if something was printed.
    if (FTerminal && FLastShown >= 0)
        FOut << std::endl;
    FLastShown = -1;
}

} // namespace loopconv
