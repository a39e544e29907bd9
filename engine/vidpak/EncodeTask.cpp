/*
 * Encodes one frame-input source into one output file. SetOutput checks the options and the
 * destination and builds the output. Run opens the output and runs a pipeline whose producer asks
 * the adapter for frames while this thread encodes them. Afterwards it always finishes the output
 * and calls the adapter's close handler, then rethrows the first failure. While the pipeline lives
 * it is published through the run, so Stop can wake it.
 */
#include "vidpak/EncodeTask.h"

#include "loopconv/VideoFormat.h"
#include "vidpak/EncodeError.h"
#include "vidpak/FramePipeline.h"
#include "vidpak/SwsFrameBuffer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace loopconv {

namespace {

// Tries the destination without harming it: an existing file is opened but not truncated,
// a missing one is created and removed again.
void CheckDestination(const std::string& file, bool overwrite) {
    if (file.empty())
        throw EEncodeError("No output file name");
    struct stat status {};
    const bool exists = ::stat(file.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode))
        throw EEncodeError("Cannot write \"" + file + "\": it is a folder");
    if (exists && !overwrite)
        throw EEncodeError("The output file \"" + file + "\" already exists");
    // Opening without O_TRUNC tests write access without changing an existing file's contents.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EEncodeError("Cannot write \"" + file +
                           "\": " + std::generic_category().message(errno));
    ::close(fd);
    // A file created only for this test is removed again, so a refused setup leaves nothing
    // behind.
    if (!exists)
        ::unlink(file.c_str());
}

// Publishes the running pipeline for Stop while it lives.
class TPublishedPipeline {
public:
    // Publishing on construction and clearing in the destructor keeps the published pointer from
    // outliving the pipeline, even when encoding throws.
    TPublishedPipeline(const TTaskRun& run, TFramePipeline& pipeline) : FRun(run) {
        if (FRun.PublishPipeline)
            FRun.PublishPipeline(&pipeline);
    }
    ~TPublishedPipeline() {
        if (FRun.PublishPipeline)
            FRun.PublishPipeline(nullptr);
    }
    TPublishedPipeline(const TPublishedPipeline&) = delete;
    TPublishedPipeline& operator=(const TPublishedPipeline&) = delete;

private:
    const TTaskRun& FRun;
};

} // namespace

void TEncodeTask::SetOutput(const std::string& file, const TOutputOptions& options) {
    // This is checked before the destination is touched: the frame input can only feed a video
    // stream.
    if (options.NumericOption2 == 0)
        throw EEncodeError("An audio-only output needs an audio input; the frame input "
                           "delivers pictures only");
    CheckDestination(file, options.BoolOption2);
    FOutput = std::make_unique<TFFOutput>(ResolveOutputPlan(file, options, FInput));
}

TFrameInputAdapter& TEncodeTask::Adapter() const {
    // The adapter is looked up by its number on every use, and an error is thrown if it is gone.
    TFrameInputAdapter* adapter = FindFrameInputAdapter(FInput.Adapter);
    if (!adapter)
        throw EEncodeError("The frame input " + std::to_string(FInput.Adapter) +
                           " no longer exists");
    return *adapter;
}

bool TEncodeTask::ReadFrame(TFrameInputAdapter& adapter, TSwsFrameBuffer& buffer, AVFrame* frame,
                            int64_t frameNumber) {
    if (!adapter.OnReadFrame)
        return false;
    buffer.Attach(frame);
    // The adapter fills the buffer attached to the pipeline's frame. A result of 0 means a frame
    // was delivered, anything else ends the input, and a missing handler ends it too.
    return adapter.OnReadFrame(adapter, buffer, TInputFrameInfo{frameNumber}) == 0;
}

void TEncodeTask::EncodeAll(TFramePipeline& pipeline, const TTaskRun& run, int64_t& frames) {
    const AVRational rate = FOutput->Plan().FrameRate;
    while (AVFrame* frame = pipeline.Next()) {
        // Frames are numbered from 0 as pts; after the increment, frames counts the frames handed
        // to the encoder, which matches the 1-based FrameNumber.
        frame->pts = frames++;
        FOutput->Encode(frame);
        pipeline.Release(frame);
        if (run.Progress)
            run.Progress(TProgressInfo{run.TaskIndex,
                                       av_rescale(frames, Unit_Nano * rate.den, rate.num), frames});
    }
}

std::exception_ptr TEncodeTask::Pump(TFrameInputAdapter& adapter, const TTaskRun& run,
                                     int64_t& frames) {
    std::exception_ptr failure;
    try {
        if (adapter.OnReadHeader)
            adapter.OnReadHeader(adapter);
        const TOutputPlan& plan = FOutput->Plan();
        TSwsFrameBuffer buffer(plan.Width, plan.Height);
        TFramePipeline pipeline(
            plan.Width, plan.Height,
            [&adapter, &buffer](AVFrame* frame, int64_t frameNumber) {
                return ReadFrame(adapter, buffer, frame, frameNumber);
            },
            run.Stop);
        TPublishedPipeline published(run, pipeline);
        try {
            EncodeAll(pipeline, run, frames);
        } catch (...) {
            failure = std::current_exception();
            // The encoder's exception is kept and the producer is told to stop before Join waits
            // for it.
            pipeline.RequestStop();
        }
        const std::exception_ptr producerFailure = pipeline.Join();
        // An encoder failure takes precedence over one the producer reported.
        if (!failure)
            failure = producerFailure;
    } catch (...) {
        // Catches failures outside the encode loop, such as OnReadHeader or building the buffer
        // and the pipeline.
        failure = std::current_exception();
    }
    return failure;
}

TTaskResult TEncodeTask::Run(const TTaskRun& run) {
    TFrameInputAdapter& adapter = Adapter();
    FOutput->Open();
    int64_t frames = 0;
    std::exception_ptr failure = Pump(adapter, run, frames);
    // The file is closed properly whatever ended the input: a cancelled conversion keeps
    // what it wrote as a playable file.
    try {
        // Finish runs even after a failure, so a cancelled conversion still leaves a playable
        // file.
        FOutput->Finish();
    } catch (...) {
        // A later error never replaces the first one; it is dropped.
        if (!failure)
            failure = std::current_exception();
    }
    try {
        if (adapter.OnReadClose)
            adapter.OnReadClose(adapter);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    // FileSize is read only after Finish has closed the file.
    return TTaskResult{frames, FOutput->FileSize()};
}

} // namespace loopconv
