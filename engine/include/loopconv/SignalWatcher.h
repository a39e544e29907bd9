#pragma once

#include "loopconv/Export.h"
#include <atomic>
#include <functional>
#include <thread>

namespace loopconv {

// SIGINT, SIGTERM and SIGHUP for a program that runs conversions; one per process. The signal
// handler only writes the signal's number into a pipe; a thread of the watcher's own reads
// it. The first signal calls onFirst(signal) on that thread (the program cancels its run as
// its Stop would); a second one deletes the temporary files of this process and ends it at
// once with 128 + signal. Handlers, unlike blocked signal masks, do not pass to the programs
// this one starts.
class LOOPCONV_API TSignalWatcher {
public:
    explicit TSignalWatcher(std::function<void(int signal)> onFirst);
    // Puts the previous handlers back.
    ~TSignalWatcher();
    TSignalWatcher(const TSignalWatcher&) = delete;
    TSignalWatcher& operator=(const TSignalWatcher&) = delete;

    // The first signal received, 0 before any.
    int Received() const { return FReceived; }

    // The exit status and the name of a signal: 130 "SIGINT", 143 "SIGTERM", 129 "SIGHUP".
    static int ExitCodeOf(int signal) { return 128 + signal; }
    static const char* NameOf(int signal);

private:
    void Watch();

    std::function<void(int)> FOnFirst;
    std::atomic<int> FReceived{0};
    int FPipe[2] = {-1, -1};
    std::thread FThread;
};

} // namespace loopconv
