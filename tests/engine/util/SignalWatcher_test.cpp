/*
 * Tests TSignalWatcher. The first signal reaches the callback on another thread and is also
 * reported by Received(). The previous SIGHUP handler comes back once the watcher goes out of
 * scope. A forked program keeps the default action for SIGTERM.
 */
#include "loopconv/SignalWatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace loopconv;

// One signal only: a second would end the test process, as it must end a program.
TEST(SignalWatcher, TheFirstSignalIsReportedOnTheWatchersThread) {
    std::atomic<int> seen{0};
    std::atomic<bool> onOtherThread{false};
    const std::thread::id self = std::this_thread::get_id();
    {
        // The callback records whether it ran on a thread other than the test's.
        const TSignalWatcher watcher([&](int signal) {
            onOtherThread = std::this_thread::get_id() != self;
            seen = signal;
        });
        ::raise(SIGHUP);
        // Waits up to 500 × 2 ms, about a second, for the callback.
        for (int i = 0; i < 500 && seen == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(seen, SIGHUP);
        EXPECT_EQ(watcher.Received(), SIGHUP);
        EXPECT_TRUE(onOtherThread);
    }
    struct sigaction current {};
    ::sigaction(SIGHUP, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL) << "the previous handler is back";
}

// A program started while the watcher runs still ends on SIGTERM.
TEST(SignalWatcher, ProgramsItStartsKeepTheDefaultActions) {
    const TSignalWatcher watcher(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        // Reached only if exec fails.
        _exit(127);
    }
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(child, SIGTERM);
    int status = 0;
    // Polls up to 250 × 20 ms, about five seconds, for the child to end.
    for (int i = 0; i < 250 && ::waitpid(child, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!WIFSIGNALED(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the child ignored SIGTERM";
    }
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    // The signal went to the child, so the watcher saw none.
    EXPECT_EQ(watcher.Received(), 0);
}
