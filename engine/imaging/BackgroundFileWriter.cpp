/*
 * Runs a fixed pool of worker threads over a bounded job queue guarded by one mutex. Add waits for
 * room and queues a job; each worker pops a job, encodes and writes it with the lock released,
 * then records the first failure. FJobAdded wakes the workers, and FJobDone wakes Add and Finish
 * whenever a job ends. FRunning counts popped jobs so that Finish also waits for them.
 */
#include "imaging/BackgroundFileWriter.h"

#include "imaging/AtomicFile.h"
#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"

#include <algorithm>

namespace loopconv {

namespace {

constexpr unsigned kMaxThreads = 4;

} // namespace

void TBackgroundFileWriter::EncodeAndWrite(const TJob& job) {
    std::vector<uint8_t> bytes;
    try {
        bytes = job.Encode();
    } catch (const EConvertError& error) {
        throw EConvertError("Cannot write image \"" + job.FileName + "\": " + error.what());
    }
    // A failed creation leaves the flag unset, so the next file tries again.
    if (!FFolder.empty())
        std::call_once(FFolderCreated, [this] { ForceDirectories(FFolder); });
    WriteFileAtomically(job.FileName, bytes.data(), bytes.size(), FReplace);
}

TBackgroundFileWriter::TBackgroundFileWriter(unsigned threads, bool replace) : FReplace(replace) {
    if (threads == 0)
        threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    FMaxQueued = 2 * threads;
    for (unsigned i = 0; i < threads; ++i)
        FThreads.emplace_back([this] { WorkerLoop(); });
}

TBackgroundFileWriter::~TBackgroundFileWriter() {
    {
        std::lock_guard lock(FLock);
        // Clearing the queue before setting FStopping makes workers exit after their current job
        // instead of draining the queue.
        FQueue.clear();
        FStopping = true;
    }
    FJobAdded.notify_all();
    for (std::thread& thread : FThreads)
        thread.join();
}

void TBackgroundFileWriter::Add(const std::string& fileName, TEncodeFn encode) {
    std::unique_lock lock(FLock);
    // The wait also ends on a failure, which RethrowFailure then throws instead of queuing the
    // job.
    FJobDone.wait(lock, [this] { return FFailure || FQueue.size() < FMaxQueued; });
    RethrowFailure();
    FQueue.push_back({fileName, std::move(encode)});
    lock.unlock();
    FJobAdded.notify_one();
}

void TBackgroundFileWriter::Finish() {
    std::unique_lock lock(FLock);
    FJobDone.wait(lock, [this] { return FQueue.empty() && FRunning == 0; });
    RethrowFailure();
}

void TBackgroundFileWriter::RethrowFailure() {
    if (FFailure)
        std::rethrow_exception(FFailure);
}

void TBackgroundFileWriter::WorkerLoop() {
    std::unique_lock lock(FLock);
    for (;;) {
        FJobAdded.wait(lock, [this] { return FStopping || !FQueue.empty(); });
        if (FQueue.empty())
            return; // stopping
        TJob job = std::move(FQueue.front());
        FQueue.pop_front();
        ++FRunning;
        // The lock is released while encoding, so other workers and Add can proceed.
        lock.unlock();
        std::exception_ptr failure;
        try {
            EncodeAndWrite(job);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        --FRunning;
        if (failure && !FFailure) {
            FFailure = failure;
            FQueue.clear(); // the run ends at its first failure
        }
        FJobDone.notify_all();
    }
}

} // namespace loopconv
