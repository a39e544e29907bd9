#pragma once

#include "loopconv/NotifyTarget.h"

#include <mutex>
#include <string>
#include <vector>

namespace loopconv::cli {

// Turns the engine's messages into progress output on standard error: a redrawn bar on a
// terminal, one line per task otherwise. Called on the worker thread.
class TConsoleReporter : public TNotifyTarget {
public:
    explicit TConsoleReporter(std::vector<std::string> sources);
    void PostEngineMessage(const TEngineMessage& message) override;

    bool Failed() const;
    std::string ErrorText() const;
    int Converted() const;
    bool Finished() const;

private:
    void ShowProgress(int index, int percent);
    void EndBarLine();

    std::vector<std::string> FSources;
    bool FTerminal;
    mutable std::mutex FLock;
    std::string FError;
    bool FFailed = false;
    bool FFinished = false;
    int FConverted = 0;
    int FLastPercent = -1;
    int FLastIndex = -1;
    bool FBarOpen = false;
};

} // namespace loopconv::cli
