// loopconv: converts GIFs and still pictures into videos or image sequences from scripts.
#include "CliOptions.h"
#include "CliRun.h"

#include <cstdio>
#include <stdexcept>

using namespace loopconv::cli;

int main(int argc, char** argv) {
    // First, so that a signal during the start cancels the run as soon as it starts.
    const loopconv::TSignalWatcher signals(nullptr);
    TCliOptions options;
    try {
        options = ParseCommandLine({argv + 1, argv + argc});
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "loopconv: %s (see loopconv --help)\n", error.what());
        return kExitUsage;
    }
    if (options.Help) {
        std::fputs(UsageText(), stdout);
        return kExitOk;
    }
    if (options.ListFormats) {
        PrintFormats();
        return kExitOk;
    }
    return RunConversion(options, signals);
}
