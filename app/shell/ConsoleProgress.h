#pragma once

#include <ostream>
#include <string>

namespace loopconv {

// The progress line of an unattended run on stderr. On a terminal one line is rewritten in
// place; otherwise (a log, a pipe) a line is written at every further tenth.
class TConsoleProgress {
public:
    TConsoleProgress(std::ostream& out, std::string inputName, bool terminal);

    void Update(int percent);
    // Ends the line on a terminal.
    void Finish();

private:
    std::ostream& FOut;
    std::string FInputName;
    bool FTerminal;
    int FLastShown = -1;
};

} // namespace loopconv
