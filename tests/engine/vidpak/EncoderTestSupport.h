#pragma once

#include "loopconv/VideoFormat.h"
#include "vidpak/EncoderOptions.h"
#include "vidpak/FFEncoder.h"
#include "vidpak/FFLogger.h"
#include "vidpak/FrameInputAdapter.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace encoder_test {

using loopconv::TVideoFormat;

using TRGB = std::array<int, 3>;

// The synthetic picture: four colour bars over the top half; below them a grey strip with a
// yellow block in column (frame - 1) % 4, so a decoded frame shows which frame it was.
TRGB BarsColour(double x, double y, int64_t frameNumber); // x, y in 0..1 of the picture
void DrawBars(std::vector<uint8_t>& bgra, int width, int height, int64_t frameNumber, bool noise);

// A frame input delivering Count bars pictures of Width x Height, then the end.
class TBarsInput {
public:
    TBarsInput(int width, int height, int64_t count);

    loopconv::TFrameInputAdapter Adapter;
    int Width;
    int Height;
    int64_t Count;
    int Noise = 0; // DrawBars noise, for bit-rate tests
    // Called before frame n is drawn; may throw or stop the encoder.
    std::function<void(int64_t frameNumber)> BeforeFrame;
    std::atomic<int64_t> FramesRead{0};
    std::atomic<bool> HeaderRead{false};
    std::atomic<bool> Closed{false};
    std::atomic<uint64_t> FrameThread{0};

private:
    std::vector<uint8_t> FPicture;
};

// The input name exactly as the conversion job writes it.
std::string JobInputName(const loopconv::TFrameInputAdapter& adapter, int rate, int width,
                         int height);

// The output options the conversion job sets for a format; videoEncoder "" = the format's
// default display name.
loopconv::TOutputOptions JobOutputOptions(const loopconv::TFFEncoder& encoder, TVideoFormat format,
                                          int width, int height, int bitrateBps,
                                          const std::string& videoEncoder = "");

// Collects the FFmpeg lines of the encoders set up on this thread while it lives.
class TLogCapture {
public:
    TLogCapture();
    std::vector<std::pair<int, std::string>> Lines(int maxLevel) const;
    std::vector<uint64_t> Threads() const;

private:
    mutable std::mutex FLock;
    std::vector<std::pair<int, std::string>> FLines;
    std::vector<uint64_t> FThreads;
    loopconv::TFFLogScope FScope; // last: it ends before the lines it fills
};

struct TEncodeCase {
    TVideoFormat Format = TVideoFormat::vfMP4;
    int64_t Frames = 10;
    int Rate = 25;
    int Width = 64;
    int Height = 48;
    int BitrateBps = 400000;
    std::string VideoEncoder; // display name; "" = the format's default
};

struct TEncodeResult {
    bool SetupOk = false;
    std::string Error; // LastErrorMessage after setup or Start
};

// Sets up one task as the job does (under the setup lock) and runs it.
TEncodeResult EncodeBars(const std::string& file, const TEncodeCase& encodeCase,
                         TBarsInput* input = nullptr);

bool HaveFFmpegTools();
// Runs a shell command; returns what it wrote to stdout (and stderr when merged by it).
std::string RunCommand(const std::string& command, int* exitStatus = nullptr);
std::string Quote(const std::string& text);
// ffprobe -of flat: "streams.stream.0.codec_name" -> "h264".
std::map<std::string, std::string> Probe(const std::string& file, const std::string& entries,
                                         bool countFrames = false);
// Everything ffprobe -v error and ffmpeg -v error say while reading the whole file.
std::string ReadBackErrors(const std::string& file);
// Frame `index` (0-based) decoded to RGB24, width x height.
std::vector<uint8_t> DecodeFrameRGB(const std::string& file, int index, int width, int height);
// Mean colour of a rectangle of an RGB24 picture.
TRGB MeanColour(const std::vector<uint8_t>& rgb, int width, int left, int top, int w, int h);
// Top-level MP4/MOV box types in file order.
std::vector<std::string> TopLevelBoxes(const std::string& file);
// Sum of the video packet sizes in bytes.
int64_t VideoPayloadBytes(const std::string& file);

} // namespace encoder_test
