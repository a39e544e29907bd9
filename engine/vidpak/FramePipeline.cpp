/*
 * Runs a producer thread that fills pooled AVFrames through the caller's callback while the caller
 * takes them with Next and hands them back with Release. The queues, flags and error all sit under
 * FLock, and each change is announced on FChanged, so each side sleeps until the other moves a
 * frame. The producer ends on the end of input, a thrown exception or a stop, and Join then
 * reports what it threw.
 */
#include "vidpak/FramePipeline.h"

#include "vidpak/EncodeError.h"
#include "vidpak/FFLogger.h"
#include "vidpak/SwsFrameBuffer.h"

namespace loopconv {

TFramePipeline::TFramePipeline(int width, int height, TProduce produce,
                               const std::atomic<bool>& stop)
    : FExternalStop(stop), FProduce(std::move(produce)) {
    for (auto& frame : FPool) {
        frame.reset(av_frame_alloc());
        if (!frame)
            throw EEncodeError("Cannot allocate a video frame");
        AllocPictureBuffer(frame.get(), width, height);
        FFree.push_back(frame.get());
    }
    // What the frame source and the colour conversion log belongs to the caller's job.
    FThread = std::thread([this, scope = TFFLogScope::Current()] {
        TFFLogAdoption adoption(scope);
        Produce();
    });
}

TFramePipeline::~TFramePipeline() {
    // Stop before join: a producer waiting for a free frame the caller never releases would
    // otherwise block the join.
    RequestStop();
    Join();
}

void TFramePipeline::RequestStop() {
    {
        std::lock_guard guard(FLock);
        FStop = true;
    }
    FChanged.notify_all();
}

std::exception_ptr TFramePipeline::Join() {
    if (FThread.joinable())
        FThread.join();
    std::lock_guard guard(FLock);
    return FError;
}

AVFrame* TFramePipeline::Next() {
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return !FReady.empty() || FEnded || Stopping(); });
    // A stop wins over frames already ready; after the end, FReady is still drained before null is
    // returned.
    if (Stopping() || FReady.empty())
        return nullptr;
    AVFrame* frame = FReady.front();
    FReady.pop_front();
    return frame;
}

void TFramePipeline::Release(AVFrame* frame) {
    {
        std::lock_guard guard(FLock);
        FFree.push_back(frame);
    }
    FChanged.notify_all();
}

void TFramePipeline::Produce() {
    // Numbers run 1, 2, 3 and so on, one per delivered frame; the loop ends when the callback
    // reports the end, throws, or a stop arrives.
    for (int64_t frameNumber = 1; ProduceOne(frameNumber); ++frameNumber) {
    }
    {
        std::lock_guard guard(FLock);
        FEnded = true;
    }
    FChanged.notify_all();
}

bool TFramePipeline::ProduceOne(int64_t frameNumber) {
    AVFrame* frame = nullptr;
    {
        std::unique_lock lock(FLock);
        FChanged.wait(lock, [this] { return !FFree.empty() || Stopping(); });
        if (Stopping())
            return false;
        frame = FFree.front();
        FFree.pop_front();
    }
    bool delivered = false;
    try {
        delivered = FProduce(frame, frameNumber);
    } catch (...) {
        std::lock_guard guard(FLock);
        FError = std::current_exception();
        FFree.push_back(frame);
        return false;
    }
    {
        std::lock_guard guard(FLock);
        (delivered ? FReady : FFree).push_back(frame);
    }
    FChanged.notify_all();
    return delivered;
}

} // namespace loopconv
