/*
 * Turns SIGINT, SIGTERM and SIGHUP into bytes on a pipe that a dedicated thread reads, so the
 * reaction runs outside signal context. The handler writes the signal number as one byte to the
 * pipe's write end. Watch reads it, calls the first-signal callback once, and on any later signal
 * deletes the registered temporary files and exits at once with 128 plus the signal. The
 * destructor restores the previous actions and sends a zero byte to end the thread.
 */
#include "loopconv/SignalWatcher.h"

#include "loopconv/TempFiles.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace loopconv {

namespace {

constexpr std::array kWatchedSignals{SIGINT, SIGTERM, SIGHUP};
// Signal numbers are never zero, so a zero byte cannot be mistaken for a signal.
constexpr char kStopWatching = 0;

// Written by the handler, which may only make async-signal-safe calls.
volatile sig_atomic_t GWriteEnd = -1;
std::array<struct sigaction, kWatchedSignals.size()> GPrevious{};

extern "C" void OnSignal(int signal) {
    // errno is saved and restored because the interrupted code may be about to read it.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    if (GWriteEnd >= 0) [[maybe_unused]]
        const ssize_t written = ::write(GWriteEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TSignalWatcher::TSignalWatcher(std::function<void(int)> onFirst) : FOnFirst(std::move(onFirst)) {
    if (::pipe2(FPipe, O_CLOEXEC) != 0)
        return; // no watcher: the signals keep their default action
    GWriteEnd = FPipe[1];
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART; // the program's own blocking calls go on undisturbed
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kWatchedSignals.size(); ++i)
        ::sigaction(kWatchedSignals[i], &action, &GPrevious[i]);
    FThread = std::thread([this] { Watch(); });
}

TSignalWatcher::~TSignalWatcher() {
    if (!FThread.joinable())
        return;
    // The old actions are restored before the thread stops, so no signal arriving later writes to
    // a pipe that is about to close.
    for (size_t i = 0; i < kWatchedSignals.size(); ++i)
        ::sigaction(kWatchedSignals[i], &GPrevious[i], nullptr);
    [[maybe_unused]] const ssize_t written = ::write(FPipe[1], &kStopWatching, 1);
    FThread.join();
    GWriteEnd = -1;
    ::close(FPipe[0]);
    ::close(FPipe[1]);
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
    while (true) {
        char byte = kStopWatching;
        const ssize_t read = ::read(FPipe[0], &byte, 1);
        if (read < 0 && errno == EINTR)
            continue;
        if (read != 1 || byte == kStopWatching)
            return;
        const int signal = byte;
        int expected = 0;
        // Only the first signal moves FReceived away from 0. Any later signal fails the exchange
        // and falls through to the immediate exit.
        if (FReceived.compare_exchange_strong(expected, signal)) {
            if (FOnFirst)
                FOnFirst(signal);
            continue;
        }
        // The user insists: no waiting for the run, but nothing of ours stays behind.
        DeleteAllTempFiles();
        static const char kText[] = "\nstopped at once; temporary files removed\n";
        // A raw write and _exit are used instead of stdio and exit, so no buffers, destructors or
        // atexit handlers run while other threads are still working. For SIGINT the exit status is
        // 130.
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kText, sizeof kText - 1);
        _exit(ExitCodeOf(signal));
    }
}

} // namespace loopconv
