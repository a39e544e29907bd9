/*
 * Applies a video format's defaults to a task and recomputes the values that depend on size,
 * format and quality. SetVideoFormat copies the encoder and audio defaults from TVideoOutputInfo.
 * UpdateOutputValues refreshes the size, then sets the frame rate that MPEG-2 formats require. It
 * prices the bit rate last, because both of those feed into it.
 */
#include "project/TaskHelpers.h"

#include "loopconv/FrameSize.h"
#include "loopconv/Mpeg2FrameRates.h"
#include "loopconv/VideoFormat.h"
#include "loopconv/VideoOutputInfo.h"

#include <charconv>
#include <string>

namespace loopconv {

namespace {

constexpr int kFallbackFPS = 25;

// The whole text must be an integer: "29.97" or "" falls back to 25.
int FrameRateOf(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return kFallbackFPS;
    return value;
}

TVideoOutputInfo OutputInfoOf(uint8_t format) {
    return TVideoOutputInfo(static_cast<TVideoFormat>(format));
}

} // namespace

void SetVideoFormat(TAxTask& task, uint8_t format, uint8_t quality, bool resetFrameRate) {
    task.VideoFormat = format;
    task.VideoQuality = quality;
    const TVideoOutputInfo info = OutputInfoOf(format);
    task.VideoEncoder = info.DefVideoEncoder;
    // Without resetFrameRate the task keeps its current rate.
    if (resetFrameRate)
        task.FrameRate = FrameRateOf(info.DefFPS);
    task.AudioEncoder = info.DefAudioEncoder;
    task.Channels = info.DefChannelCount;
    task.AudioBitrate = info.DefAudioBitrate;
    task.SampleRate = info.DefAudioSampleRate;
}

void UpdateOutputValues(TAxTask& task) {
    // The size must be current first, because the bit rate below is computed from Width and
    // Height.
    UpdateOutputSize(task, true);
    // The encoder prices the padded frame it really encodes.
    const int width4 = RoundUpTo4(task.Width);
    const int height4 = RoundUpTo4(task.Height);
    // A zero result means the format has no fixed rate, so the task's rate stays.
    if (const int fixedRate = FixedFrameRate(task.VideoFormat))
        task.FrameRate = fixedRate;
    // A custom quality keeps the bit rate already in the task.
    if (task.VideoQuality != kQualityCustom)
        task.VideoBitrate = OutputInfoOf(task.VideoFormat)
                                .VBitrate(width4, height4, task.FrameRate,
                                          static_cast<TVQuality>(task.VideoQuality));
}

} // namespace loopconv
