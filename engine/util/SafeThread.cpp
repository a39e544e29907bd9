/*
 * Runs worker threads that can hand calls to one main thread and wait for the result.
 * SetSynchronizeWakeHook makes the calling thread the main thread. After that, Synchronize from
 * any other thread queues the call, fires the wake hook and blocks until CheckSynchronize, run on
 * the main thread, has executed the call and marked it done; any exception is passed back to the
 * worker. The queue, its lock and its condition variable form one process-wide object shared by
 * every thread. WaitFor on the main thread keeps draining the queue while it waits, so a worker
 * blocked in Synchronize can still finish.
 */
#include "loopconv/SafeThread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

namespace loopconv {

namespace {

// One queued call. Error is written before Done is set under the queue lock, so a waiter that sees
// Done also sees Error.
struct TSyncCall {
    std::function<void()> Fn;
    std::exception_ptr Error;
    bool Done = false;
};

struct TSyncQueue {
    std::mutex Lock;
    std::condition_variable Changed; // signalled when a call is queued or completed
    std::deque<std::shared_ptr<TSyncCall>> Calls;
    std::function<void()> WakeHook;
    std::thread::id MainThread;
    bool HasMainLoop = false;
};

TSyncQueue& Queue() {
    static TSyncQueue queue;
    return queue;
}

} // namespace

void SetSynchronizeWakeHook(std::function<void()> hook) {
    auto& queue = Queue();
    std::lock_guard guard(queue.Lock);
    // Passing an empty hook turns queuing off: Synchronize then runs each call directly on
    // whichever thread asks.
    queue.HasMainLoop = static_cast<bool>(hook);
    queue.WakeHook = std::move(hook);
    queue.MainThread = std::this_thread::get_id();
}

bool IsMainThread() {
    auto& queue = Queue();
    std::lock_guard guard(queue.Lock);
    return queue.HasMainLoop && queue.MainThread == std::this_thread::get_id();
}

// Runs queued calls one at a time until the queue is empty and returns whether any ran. The lock
// is released during each call, so a call may itself queue work or wait.
bool CheckSynchronize() {
    auto& queue = Queue();
    bool ranAny = false;
    while (true) {
        std::shared_ptr<TSyncCall> call;
        {
            std::lock_guard guard(queue.Lock);
            if (queue.Calls.empty())
                return ranAny;
            call = queue.Calls.front();
            queue.Calls.pop_front();
        }
        try {
            call->Fn();
        } catch (...) {
            // The exception is kept for the waiting worker instead of escaping into the main loop.
            call->Error = std::current_exception();
        }
        {
            std::lock_guard guard(queue.Lock);
            call->Done = true;
        }
        queue.Changed.notify_all();
        ranAny = true;
    }
}

TSafeThread::~TSafeThread() {
    WaitFor();
}

void TSafeThread::Start() {
    FThread = std::thread(&TSafeThread::Execute, this);
}

void TSafeThread::Execute() {
    try {
        SafeExecute();
    } catch (const std::exception& error) {
        DoThreadError(error.what());
    } catch (...) {
        DoThreadError("Unknown error");
    }
    FFinished.store(true);
    // Notifying the shared condition variable lets a main thread waiting in WaitFor see the end
    // without waiting out its 20 ms timeout.
    Queue().Changed.notify_all();
}

void TSafeThread::DoThreadError(const std::string&) {}

void TSafeThread::WaitFor() {
    if (!FThread.joinable())
        return;
    // On the main thread a plain join could deadlock against a worker that is waiting in
    // Synchronize, so the queue is pumped until the worker has finished.
    if (IsMainThread()) {
        auto& queue = Queue();
        while (!FFinished.load()) {
            CheckSynchronize();
            std::unique_lock guard(queue.Lock);
            queue.Changed.wait_for(guard, std::chrono::milliseconds(20),
                                   [&] { return FFinished.load() || !queue.Calls.empty(); });
        }
    }
    FThread.join();
}

void TSafeThread::Synchronize(const std::function<void()>& fn) {
    auto& queue = Queue();
    std::function<void()> wake;
    auto call = std::make_shared<TSyncCall>();
    {
        std::lock_guard guard(queue.Lock);
        // With no main loop, or when already on the main thread, queuing would only wait on
        // itself, so the call runs right here.
        if (!queue.HasMainLoop || queue.MainThread == std::this_thread::get_id()) {
            call.reset();
        } else {
            call->Fn = fn;
            queue.Calls.push_back(call);
            wake = queue.WakeHook;
        }
    }
    if (!call) {
        fn();
        return;
    }
    queue.Changed.notify_all();
    if (wake)
        wake();
    std::unique_lock guard(queue.Lock);
    queue.Changed.wait(guard, [&] { return call->Done; });
    // The worker rethrows what the call threw on the main thread.
    if (call->Error)
        std::rethrow_exception(call->Error);
}

} // namespace loopconv
