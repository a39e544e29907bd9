#include "util/SignalWatcher.h"

#include "util/TempFiles.h"

#include <csignal>
#include <pthread.h>
#include <unistd.h>

namespace loopconv {

namespace {

sigset_t WatchedSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

TSignalWatcher::TSignalWatcher(std::function<void(int)> onFirst) : FOnFirst(std::move(onFirst)) {
    const sigset_t set = WatchedSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    FThread = std::thread([this] { Watch(); });
}

TSignalWatcher::~TSignalWatcher() {
    FStopping = true;
    pthread_kill(FThread.native_handle(), SIGHUP);
    FThread.join();
    const sigset_t set = WatchedSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

const char* TSignalWatcher::NameOf(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

void TSignalWatcher::Watch() {
    const sigset_t set = WatchedSignals();
    while (true) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0 || FStopping)
            return;
        int expected = 0;
        if (FReceived.compare_exchange_strong(expected, signal)) {
            if (FOnFirst)
                FOnFirst(signal);
            continue;
        }
        // The user insists: no waiting for the run, but nothing of ours stays behind.
        DeleteAllTempFiles();
        static const char kText[] = "\nstopped at once; temporary files removed\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kText, sizeof kText - 1);
        _exit(ExitCodeOf(signal));
    }
}

} // namespace loopconv
