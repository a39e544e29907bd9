#pragma once

#include "vidpak/FFHandles.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace loopconv {

// Produces the next frames on a thread of its own while the caller encodes, through a small
// pool of reused AVFrames: the frame source and the colour conversion overlap the encoder,
// and the steady state allocates nothing.
class TFramePipeline {
public:
    // Fills the frame as number frameNumber (1-based); false = the input has ended.
    using TProduce = std::function<bool(AVFrame* frame, int64_t frameNumber)>;

    // Starts the producer thread. Either stop flag ends the pipeline.
    TFramePipeline(int width, int height, TProduce produce, const std::atomic<bool>& stop);
    ~TFramePipeline(); // stops and joins; what the producer threw is dropped unless Join got it
    TFramePipeline(const TFramePipeline&) = delete;
    TFramePipeline& operator=(const TFramePipeline&) = delete;

    // The next frame in order; null when the input ended, the producer failed or a stop was
    // requested. Hand it back with Release once the encoder has taken it.
    AVFrame* Next();
    void Release(AVFrame* frame);
    // Safe from any thread; wakes both sides.
    void RequestStop();
    // Waits for the producer thread; returns the exception its callback threw, if any.
    std::exception_ptr Join();

private:
    static constexpr size_t kPoolSize = 3; // one encoding, one ready, one being produced

    void Produce();
    bool ProduceOne(int64_t frameNumber);
    bool Stopping() const { return FStop || FExternalStop.load(); }

    std::array<TAVFramePtr, kPoolSize> FPool;
    std::deque<AVFrame*> FFree;
    std::deque<AVFrame*> FReady;
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FStop = false;
    bool FEnded = false;
    std::exception_ptr FError;
    const std::atomic<bool>& FExternalStop;
    TProduce FProduce;
    std::thread FThread;
};

} // namespace loopconv
