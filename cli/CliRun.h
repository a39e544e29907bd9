#pragma once

#include "CliOptions.h"
#include "loopconv/SignalWatcher.h"

namespace loopconv::cli {

// Exit statuses of loopconv.
enum TExitCode : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2, kExitCancelled = 3 };

// Converts the inputs as one run on the engine's worker thread; progress and errors go to
// standard error. The first signal of signals cancels the run.
int RunConversion(const TCliOptions& options, const TSignalWatcher& signals);
void PrintFormats();

} // namespace loopconv::cli
