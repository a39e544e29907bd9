#include "gifpak/GifFrameTasks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace loopconv {

namespace {

class TFrameTaskRun {
public:
    TFrameTaskRun(size_t count, const std::function<bool(size_t)>& task)
        : FCount(count), FTask(task), FFirstFailure(count) {}

    // Runs on every thread: takes the next index until none is left or all left are above
    // a failure, whose results would be dropped.
    void Work() {
        for (size_t index = FNext++; index < FCount && index < FirstFailure(); index = FNext++)
            RunOne(index);
    }

    size_t Finish() const {
        if (FError)
            std::rethrow_exception(FError);
        return FFirstFailure;
    }

private:
    size_t FirstFailure() {
        std::lock_guard lock(FMutex);
        return FFirstFailure;
    }

    void RunOne(size_t index) {
        try {
            if (!FTask(index))
                Fail(index, nullptr);
        } catch (...) {
            Fail(index, std::current_exception());
        }
    }

    void Fail(size_t index, std::exception_ptr error) {
        std::lock_guard lock(FMutex);
        if (index >= FFirstFailure)
            return;
        FFirstFailure = index;
        FError = error;
    }

    const size_t FCount;
    const std::function<bool(size_t)>& FTask;
    std::atomic<size_t> FNext{0};
    std::mutex FMutex;
    size_t FFirstFailure;
    std::exception_ptr FError;
};

} // namespace

unsigned GIFDecodeThreadCount() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

size_t RunGIFFrameTasks(size_t count, const std::function<bool(size_t)>& task,
                        unsigned threadCount) {
    TFrameTaskRun run(count, task);
    {
        const size_t wanted = std::min<size_t>(threadCount, count);
        const size_t helpers = wanted > 1 ? wanted - 1 : 0;
        std::vector<std::jthread> threads;
        threads.reserve(helpers);
        try {
            while (threads.size() < helpers)
                threads.emplace_back([&run] { run.Work(); });
        } catch (const std::system_error&) {
            // No thread to spare: the threads started and this one do all the work.
        }
        run.Work();
    } // joins the helpers
    return run.Finish();
}

} // namespace loopconv
