/*
 * Builds the overwrite callback from the -y/-n rule and from whether a terminal is there to ask.
 * Every kept file is counted in the caller's counter, which the lambdas hold by reference and
 * which must therefore outlive them.
 */
#include "OverwritePrompt.h"

#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace loopconv::cli {

namespace {

// Asks again until the first letter of the answer is y, n, a or c in any case, so "Yes" counts as
// yes and an empty line repeats the question. End of input cancels.
TOverwriteFlag AskOnTerminal(const std::string& fileName) {
    while (true) {
        std::fprintf(stderr, "\n\"%s\" already exists. Overwrite? [y]es/[n]o/[a]ll/[c]ancel: ",
                     fileName.c_str());
        std::fflush(stderr);
        std::string answer;
        if (!std::getline(std::cin, answer))
            return TOverwriteFlag::owCancel;
        switch (answer.empty() ? '\0' : std::tolower(static_cast<unsigned char>(answer[0]))) {
        case 'y':
            return TOverwriteFlag::owOverwrite;
        case 'n':
            return TOverwriteFlag::owNo;
        case 'a':
            return TOverwriteFlag::owOverwriteAll;
        case 'c':
            return TOverwriteFlag::owCancel;
        default:
            break;
        }
    }
}

} // namespace

TOverwritePromptProc MakeOverwritePrompt(TOverwriteRule rule, int& keptFiles) {
    switch (rule) {
    case TOverwriteRule::Always:
        // With -y nothing is asked and nothing is counted.
        return [](const std::string&) { return TOverwriteFlag::owOverwriteAll; };
    case TOverwriteRule::Never:
        return [&keptFiles](const std::string& fileName) {
            std::fprintf(stderr, "kept existing \"%s\" (-n)\n", fileName.c_str());
            ++keptFiles;
            return TOverwriteFlag::owNo;
        };
    case TOverwriteRule::Ask:
        break;
    }
    // Asking needs both streams on a terminal, because the question goes to standard error and the
    // answer is read from standard input.
    if (isatty(STDIN_FILENO) && isatty(STDERR_FILENO))
        return [&keptFiles](const std::string& fileName) {
            const TOverwriteFlag answer = AskOnTerminal(fileName);
            if (answer == TOverwriteFlag::owNo)
                ++keptFiles;
            return answer;
        };
    return [&keptFiles](const std::string& fileName) {
        std::fprintf(stderr, "\"%s\" already exists; kept it (use -y to overwrite)\n",
                     fileName.c_str());
        ++keptFiles;
        return TOverwriteFlag::owNo;
    };
}

} // namespace loopconv::cli
