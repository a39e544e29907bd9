#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace loopconv {

// Encodes and writes files on background threads, so the caller composes the next frame while
// earlier ones are encoded, on every core. Image sequences need this to keep up with writers
// that encode several frames at once. Files appear in no fixed order. One thread adds files.
class TBackgroundFileWriter {
public:
    using TEncodeFn = std::function<std::vector<uint8_t>()>;

    // threads 0: one per core, at most 4. At most two jobs per thread wait, bounding the
    // memory the queued pictures take. replace false: an existing file is never replaced (the
    // write fails, see WriteFileAtomically).
    explicit TBackgroundFileWriter(unsigned threads = 0, bool replace = true);
    // Drops the files not yet started (a cancelled run stops quickly), waits for the running
    // ones; a failure not reported by Finish is dropped.
    ~TBackgroundFileWriter();
    TBackgroundFileWriter(const TBackgroundFileWriter&) = delete;
    TBackgroundFileWriter& operator=(const TBackgroundFileWriter&) = delete;

    // The folder (with all missing parents) is created right before the first file is
    // written, so a run that fails or is cancelled before that leaves no new folder.
    void CreateFolderOnFirstWrite(std::string folder) { FFolder = std::move(folder); }
    // Queues one file: encode runs on a writer thread and its bytes go to fileName through
    // WriteFileAtomically. Blocks while the queue is full. Throws the failure of an earlier
    // file; after a failure no further files are written.
    void Add(const std::string& fileName, TEncodeFn encode);
    // Waits until every queued file is written; throws the first failure (EConvertError
    // naming its file).
    void Finish();

private:
    struct TJob {
        std::string FileName;
        TEncodeFn Encode;
    };

    void WorkerLoop();
    void EncodeAndWrite(const TJob& job);
    void RethrowFailure();

    std::mutex FLock;
    std::condition_variable FJobAdded;
    std::condition_variable FJobDone;
    std::deque<TJob> FQueue;
    size_t FRunning = 0;
    size_t FMaxQueued = 0;
    bool FStopping = false;
    bool FReplace = true;
    std::exception_ptr FFailure;
    std::vector<std::thread> FThreads;
    std::string FFolder;
    std::once_flag FFolderCreated;
};

} // namespace loopconv
