#pragma once

#include "TestGif.h"
#include "loopconv/ConvertFlags.h"

#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

// Collects the engine's messages as a window would receive them.
class TRecordingTarget : public loopconv::TNotifyTarget {
public:
    void PostEngineMessage(const loopconv::TEngineMessage& message) override;
    std::vector<loopconv::TEngineMessage> Messages() const;
    // The ids in order, progress messages folded: "P" once per run of progress, then S/E/F (W a
    // warning).
    std::string Sequence() const;
    std::function<void(const loopconv::TEngineMessage&)> OnMessage; // runs on the worker

private:
    mutable std::mutex FLock;
    std::vector<loopconv::TEngineMessage> FMessages;
};

loopconv::TConfigFlagV MakeRunConfig(std::shared_ptr<TRecordingTarget> target,
                                     loopconv::TConvertMode mode, const std::string& tempDir);
// A video task for MP4 at the source size, 25 fps.
loopconv::TConvertFlagV MakeVideoTask(const std::string& source, const std::string& dest,
                                      int format = 9);
loopconv::TConvertFlagV MakeImageTask(const std::string& source, const std::string& folder,
                                      int imageFormat);
// A small animation: `frames` full frames cycling through four colours, 4 cs each.
TTestGif ColourCycleGif(int width, int height, int frames);
// Palette used by ColourCycleGif: red, green, blue, white (0xRRGGBB).
extern const uint32_t kCyclePalette[4];

} // namespace testing_support

namespace testing_support {
// A 16-bit PCM WAV with a sine tone, written by the test.
void WriteSineWav(const std::string& path, double seconds, int sampleRate, int channels);
// An MP3 tone (made with the ffmpeg tool) with a broken frame header and a frame of garbage,
// which FFmpeg's decoder refuses packet by packet. False when the tool is missing.
bool WriteDamagedMp3(const std::string& path, double seconds);
// Frames of random colours, which compress badly: a video of it is large.
TTestGif NoiseGif(int width, int height, int frames);
} // namespace testing_support
