#pragma once

#include "vidpak/EncoderOptions.h"
#include "vidpak/FFOutput.h"
#include "vidpak/FrameInputAdapter.h"
#include "vidpak/FrameInputName.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

namespace loopconv {

class TFramePipeline;
class TSwsFrameBuffer;

// How TFFEncoder runs one task: its stop flag, its progress event, and where the running
// pipeline is published so Stop can wake it.
struct TTaskRun {
    int TaskIndex = 0;
    const std::atomic<bool>& Stop;
    std::function<void(const TProgressInfo&)> Progress;
    std::function<void(TFramePipeline*)> PublishPipeline;
};

struct TTaskResult {
    int64_t Frames = 0;
    int64_t FileSize = 0;
};

// One "frameinput" input encoded into one output file.
class TEncodeTask {
public:
    explicit TEncodeTask(const TFrameInputName& input) : FInput(input) {}

    // Checks the options and the destination and opens the encoder; throws EEncodeError.
    void SetOutput(const std::string& file, const TOutputOptions& options);
    bool HasOutput() const { return FOutput != nullptr; }
    const std::string& OutputFile() const { return FOutput->Plan().File; }

    // Encodes every frame the adapter delivers and closes the file, also when a handler
    // throws; then rethrows what was thrown (encoder failures as EEncodeError).
    TTaskResult Run(const TTaskRun& run);

private:
    TFrameInputAdapter& Adapter() const;
    std::exception_ptr Pump(TFrameInputAdapter& adapter, const TTaskRun& run, int64_t& frames);
    void EncodeAll(TFramePipeline& pipeline, const TTaskRun& run, int64_t& frames);
    static bool ReadFrame(TFrameInputAdapter& adapter, TSwsFrameBuffer& buffer, AVFrame* frame,
                          int64_t frameNumber);

    TFrameInputName FInput;
    std::unique_ptr<TFFOutput> FOutput;
};

} // namespace loopconv
