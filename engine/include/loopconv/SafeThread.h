#pragma once

#include "loopconv/Export.h"
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace loopconv {

// Main-thread side of synchronised calls. A program with an event loop installs a wake-up
// hook (from its main thread): the hook is called from worker threads whenever a call is
// queued, and the program answers by calling CheckSynchronize() on its main thread.
// Without a hook (tests, command-line tools) synchronised calls run inline on the caller.
LOOPCONV_API void SetSynchronizeWakeHook(std::function<void()> hook);
// Runs every queued synchronised call; returns true when it ran at least one.
// Only the main thread (the one that installed the hook) may call it.
LOOPCONV_API bool CheckSynchronize();
LOOPCONV_API bool IsMainThread();

// Thread base: an atomic terminated flag, Synchronize, and a wait-for-end that keeps
// serving synchronised calls when the main thread waits, so a worker blocked in
// Synchronize can always finish.
class LOOPCONV_API TSafeThread {
public:
    TSafeThread() = default;
    TSafeThread(const TSafeThread&) = delete;
    TSafeThread& operator=(const TSafeThread&) = delete;
    // Derived destructors must call WaitFor() first: the thread may still use their members.
    virtual ~TSafeThread();

    void Start();
    void Terminate() { FTerminated.store(true); }
    bool Terminated() const { return FTerminated.load(); }
    bool Finished() const { return FFinished.load(); }
    void WaitFor();

    // Runs fn on the main thread and blocks until it ran; rethrows what fn threw.
    void Synchronize(const std::function<void()>& fn);

protected:
    virtual void SafeExecute() = 0;
    // Called on the worker with the message of an exception that escaped SafeExecute.
    virtual void DoThreadError(const std::string& message);

private:
    void Execute();

    std::thread FThread;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
};

} // namespace loopconv
