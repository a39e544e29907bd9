#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace loopconv {

// SIGINT, SIGTERM and SIGHUP for a program that runs conversions. Create it first thing in
// main, before any thread starts: it blocks the three signals in the calling thread (and so
// in every thread started later) and takes them on a thread of its own. The first signal
// calls onFirst(signal) there (the program cancels its run as its Stop would); a second one
// deletes the temporary files of this process and ends it at once with 128 + signal.
class TSignalWatcher {
public:
    explicit TSignalWatcher(std::function<void(int signal)> onFirst);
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
    std::atomic<bool> FStopping{false};
    std::thread FThread;
};

} // namespace loopconv
