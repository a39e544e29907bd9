/*
 * Receives every engine message on the worker thread under one mutex, and keeps the run's outcome
 * for the main thread's accessors. On a terminal, progress redraws one bar line using carriage
 * returns; otherwise one line is printed per new task. Success, warning, error and finish messages
 * each close an open bar line first.
 */
#include "ConsoleReporter.h"

#include "loopconv/ConvertFlags.h"

#include <cstdio>
#include <unistd.h>

namespace loopconv::cli {

TConsoleReporter::TConsoleReporter(std::vector<std::string> sources)
    : FSources(std::move(sources)), FTerminal(isatty(STDERR_FILENO) != 0) {}

void TConsoleReporter::EndBarLine() {
    if (FBarOpen)
        std::fputc('\n', stderr);
    FBarOpen = false;
}

// Repeated identical reports are dropped. At 50 percent, 15 of the 30 cells are filled; an index
// beyond the sources is shown as "?".
void TConsoleReporter::ShowProgress(int index, int percent) {
    if (index == FLastIndex && percent == FLastPercent)
        return;
    const int count = static_cast<int>(FSources.size());
    const std::string& name = index < count ? FSources[index] : std::string("?");
    if (FTerminal) {
        constexpr int kBarWidth = 30;
        const int filled = percent * kBarWidth / 100;
        std::fprintf(stderr, "\r[%d/%d] [%s%s] %3d%% %s", index + 1, count,
                     std::string(filled, '#').c_str(), std::string(kBarWidth - filled, '.').c_str(),
                     percent, name.c_str());
        FBarOpen = true;
    } else if (index != FLastIndex) {
        std::fprintf(stderr, "[%d/%d] converting %s\n", index + 1, count, name.c_str());
    }
    std::fflush(stderr);
    FLastIndex = index;
    FLastPercent = percent;
}

void TConsoleReporter::PostEngineMessage(const TEngineMessage& message) {
    std::lock_guard guard(FLock);
    const int count = static_cast<int>(FSources.size());
    switch (message.Msg) {
    case kMsgProgress:
        // The low 16 bits of WParam hold the task index, as TryPostProgress packs it.
        ShowProgress(static_cast<int>(message.WParam & 0xFFFF), static_cast<int>(message.LParam));
        break;
    case kMsgSuccess: {
        const int index = static_cast<int>(message.LParam);
        EndBarLine();
        std::fprintf(stderr, "[%d/%d] done: %s\n", index + 1, count,
                     index < count ? FSources[index].c_str() : "?");
        // Resetting the last index makes the next report redraw, or print its line again, below
        // the text printed here.
        FLastIndex = -1;
        break;
    }
    case kMsgError:
        EndBarLine();
        FFailed = true;
        // A later error replaces the text kept from an earlier one.
        FError = message.Text;
        break;
    case kMsgWarning:
        EndBarLine();
        std::fprintf(stderr, "loopconv: warning: %s\n", message.Text.c_str());
        FLastIndex = -1;
        break;
    case kMsgFinish:
        EndBarLine();
        FFinished = true;
        FConverted = static_cast<int>(message.WParam);
        break;
    default:
        break;
    }
}

bool TConsoleReporter::Failed() const {
    std::lock_guard guard(FLock);
    return FFailed;
}

std::string TConsoleReporter::ErrorText() const {
    std::lock_guard guard(FLock);
    return FError;
}

int TConsoleReporter::Converted() const {
    std::lock_guard guard(FLock);
    return FConverted;
}

bool TConsoleReporter::Finished() const {
    std::lock_guard guard(FLock);
    return FFinished;
}

} // namespace loopconv::cli
