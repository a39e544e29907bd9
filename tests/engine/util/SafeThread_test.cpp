#include "loopconv/SafeThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace loopconv;

namespace {

class TCallingThread : public TSafeThread {
public:
    std::thread::id RanOn;
    std::string Error;
    bool Throw = false;
    ~TCallingThread() override { WaitFor(); }

protected:
    void SafeExecute() override {
        Synchronize([this] { RanOn = std::this_thread::get_id(); });
        if (Throw)
            throw std::runtime_error("boom");
    }
    void DoThreadError(const std::string& message) override { Error = message; }
};

// Installs a main loop for the test's duration; the hook itself does nothing, so calls are
// served only by the wait-for-end loop.
struct TMainLoopScope {
    TMainLoopScope() {
        SetSynchronizeWakeHook([] {});
    }
    ~TMainLoopScope() { SetSynchronizeWakeHook(nullptr); }
};

} // namespace

TEST(SafeThread, WithoutAMainLoopSynchronizedCallsRunInline) {
    TCallingThread thread;
    thread.Start();
    thread.WaitFor();
    EXPECT_NE(thread.RanOn, std::this_thread::get_id());
}

TEST(SafeThread, WaitingMainThreadServesSynchronizedCalls) {
    TMainLoopScope scope;
    TCallingThread thread;
    thread.Start();
    thread.WaitFor(); // would deadlock if the wait did not serve the queue
    EXPECT_EQ(thread.RanOn, std::this_thread::get_id());
    EXPECT_TRUE(thread.Finished());
}

TEST(SafeThread, EscapingExceptionReachesDoThreadError) {
    TCallingThread thread;
    thread.Throw = true;
    thread.Start();
    thread.WaitFor();
    EXPECT_EQ(thread.Error, "boom");
}

TEST(SafeThread, TerminateOnlySetsTheFlag) {
    TCallingThread thread;
    EXPECT_FALSE(thread.Terminated());
    thread.Terminate();
    EXPECT_TRUE(thread.Terminated());
}
