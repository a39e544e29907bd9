/*
 * Provides helpers for the encoder tests. A synthetic picture is drawn by BarsColour and DrawBars,
 * and TBarsInput feeds it to the encoder through a TFrameInputAdapter's OnReadFrame. JobInputName
 * and JobOutputOptions rebuild the input name and output options the conversion job uses. The
 * input name carries the adapter's Id so the encoder can find the adapter. EncodeBars ties these
 * together: it loads the library, sets up one task under the vidpak lock and runs it. The
 * remaining functions shell out to ffprobe and ffmpeg, or read the file directly, so tests can
 * check what was written.
 */
#include "EncoderTestSupport.h"

#include "loopconv/VideoOutputInfo.h"
#include "vidpak/VidpakLock.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace encoder_test {

using namespace loopconv;

// Worked example: x = 0.6 falls in column 2. In the top half that is blue. In the bottom half of
// frame 7, (7 - 1) % 4 = 2, so the block is yellow, and any other frame shows grey there.
TRGB BarsColour(double x, double y, int64_t frameNumber) {
    static constexpr TRGB kBars[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // The clamp keeps x = 1.0 in column 3 instead of giving an index of 4.
    const int column = std::min(static_cast<int>(x * 4), 3);
    if (y < 0.5)
        return kBars[column];
    // Frame numbers start at 1, so frame 1 lights column 0 and frame 5 lights it again.
    if (column == (frameNumber - 1) % 4)
        return {255, 255, 0};
    return {128, 128, 128};
}

void DrawBars(std::vector<uint8_t>& bgra, int width, int height, int64_t frameNumber, int noise) {
    // The buffer is only resized when the size differs, so one buffer is reused frame after frame.
    bgra.resize(static_cast<size_t>(width) * height * 4);
    // Seeding from the frame number makes a given frame's noise repeat from run to run while
    // differing between frames.
    uint32_t seed = static_cast<uint32_t>(frameNumber) * 2654435761u;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &bgra[(static_cast<size_t>(y) * width + x) * 4];
            const TRGB rgb = BarsColour((x + 0.5) / width, (y + 0.5) / height, frameNumber);
            for (int c = 0; c < 3; ++c) {
                // Writes in BGRA byte order: c = 0 stores blue from rgb[2], and c = 2 stores red
                // from rgb[0].
                int value = rgb[2 - c];
                if (noise > 0) {
                    seed = seed * 1664525u + 1013904223u;
                    // Takes the upper bits of the generator and maps them to -noise..noise. With
                    // noise 8, the value % 17 gives 0..16, which shifts to -8..8.
                    value += static_cast<int>(seed >> 16) % (2 * noise + 1) - noise;
                }
                // The clamp keeps noisy values near 0 or 255 inside the byte range.
                pixel[c] = static_cast<uint8_t>(std::clamp(value, 0, 255));
            }
            pixel[3] = 255;
        }
}

// The callbacks capture this, so the object must stay at its address for as long as the encoder
// can call the adapter.
TBarsInput::TBarsInput(int width, int height, int64_t count)
    : Width(width), Height(height), Count(count) {
    Adapter.OnReadHeader = [this](TFrameInputAdapter&) { HeaderRead = true; };
    Adapter.OnReadClose = [this](TFrameInputAdapter&) { Closed = true; };
    Adapter.OnReadFrame = [this](TFrameInputAdapter&, TYUVFrameBuffer& buffer,
                                 const TInputFrameInfo& info) {
        // Records the thread that reads frames so that tests can compare it with the caller's
        // thread.
        FrameThread = std::hash<std::thread::id>{}(std::this_thread::get_id());
        // This runs before the end check, so BeforeFrame also sees the call for the frame after
        // the last one.
        if (BeforeFrame)
            BeforeFrame(info.FrameNumber);
        // Returning -1 signals the end of the input. With numbering from 1, frames 1..Count are
        // delivered.
        if (info.FrameNumber > Count)
            return -1;
        DrawBars(FPicture, Width, Height, info.FrameNumber, Noise);
        // The row stride is Width * 4 bytes, matching the BGRA layout DrawBars wrote.
        buffer.FillFromBGRA(FPicture.data(), Width, Height, Width * 4);
        // Counts only the frames actually delivered, not the end call.
        ++FramesRead;
        return 0;
    };
}

// Worked example: an adapter Id of 7 at rate 25 and size 64x48 gives
// "a=7;r=25/1;s=64*48;bpp=24;t=yuv;pf=yuv420p". The text is limited to 255 characters by snprintf.
std::string JobInputName(const TFrameInputAdapter& adapter, int rate, int width, int height) {
    char text[256];
    std::snprintf(text, sizeof text, "a=%llu;r=%d/%d;s=%d*%d;bpp=%d;t=%s;pf=yuv420p",
                  static_cast<unsigned long long>(adapter.Id()), rate, 1, width, height, 24, "yuv");
    return text;
}

TOutputOptions JobOutputOptions(const TFFEncoder& encoder, TVideoFormat format, int width,
                                int height, int bitrateBps, const std::string& videoEncoder) {
    TOutputOptions options;
    // Starts from the encoder's defaults, and every assignment below overrides one of them.
    encoder.InitOutputOptions(options);
    options.FrameSize = std::to_string(width) + "x" + std::to_string(height);
    options.BoolOption1 = true;
    // Only these formats get an explicit audio codec, and the others keep the default from
    // InitOutputOptions.
    switch (format) {
    case TVideoFormat::vf3GP:
        options.AudioCodec = "libfaac";
        break;
    case TVideoFormat::vfMKV:
        options.Preset = "libx264-default";
        break;
    case TVideoFormat::vfWMV:
        options.AudioCodec = "wmav2";
        break;
    case TVideoFormat::vfMPEG1:
        options.AudioCodec = "mp2";
        break;
    case TVideoFormat::vfMPEG2PAL:
    case TVideoFormat::vfMPEG2NTSC:
        options.AudioCodec = "ac3";
        break;
    case TVideoFormat::vfOGV:
        options.AudioCodec = "libvorbis";
        break;
    default:
        break;
    }
    options.VideoBitrate = bitrateBps;
    // M4V keeps the video codec from InitOutputOptions. Every other format maps either the given
    // display name or the format's default encoder to a codec code.
    if (format != TVideoFormat::vfM4V) {
        const TVideoOutputInfo info(format);
        options.VideoCodec =
            VideoEncoderCode(videoEncoder.empty() ? info.DefVideoEncoder : videoEncoder);
    }
    // This runs after the codec is chosen, so any format that ends up with libx264, including one
    // picked through videoEncoder, gets the preset.
    if (options.VideoCodec == "libx264")
        options.Preset = "libx264-default";
    options.BoolOption2 = true;
    return options;
}

TLogCapture::TLogCapture()
    : FScope([this](uint64_t threadId, int level, const std::string& text) {
          std::lock_guard guard(FLock);
          FLines.emplace_back(level, text);
          FThreads.push_back(threadId);
      }) {}

// Returns a filtered copy under the lock, keeping lines whose level is at or below maxLevel, so
// callers can inspect it while logging continues.
std::vector<std::pair<int, std::string>> TLogCapture::Lines(int maxLevel) const {
    std::lock_guard guard(FLock);
    std::vector<std::pair<int, std::string>> lines;
    for (const auto& line : FLines)
        if (line.first <= maxLevel)
            lines.push_back(line);
    return lines;
}

std::vector<uint64_t> TLogCapture::Threads() const {
    std::lock_guard guard(FLock);
    return FThreads;
}

TEncodeResult EncodeBars(const std::string& file, const TEncodeCase& encodeCase,
                         TBarsInput* input) {
    // The own input is built even when the caller passes one, but it is only used when input is
    // null.
    TBarsInput ownInput(encodeCase.Width, encodeCase.Height, encodeCase.Frames);
    TBarsInput& source = input ? *input : ownInput;
    TEncodeResult result;
    TFFEncoder encoder;
    // If the library fails to load, the result keeps SetupOk false and carries the loader's
    // message.
    if (!encoder.LoadAVLib("")) {
        result.Error = encoder.LastErrorMessage();
        return result;
    }
    // Registers the frame input format before AddTask names "frameinput".
    register_frameinput();
    {
        // The lock covers only task setup. It is released at the end of this block, so Start runs
        // without it.
        TVidpakLockGuard lock;
        encoder.ClearTasks();
        TInputOptions inputOptions;
        encoder.InitInputOptions(inputOptions);
        inputOptions.FileFormat = "frameinput";
        const int task = encoder.AddTask(
            JobInputName(source.Adapter, encodeCase.Rate, encodeCase.Width, encodeCase.Height),
            inputOptions);
        // Short-circuiting means SetOutputFile is never called with a negative task.
        if (task < 0 ||
            !encoder.SetOutputFile(task, file,
                                   JobOutputOptions(encoder, encodeCase.Format, encodeCase.Width,
                                                    encodeCase.Height, encodeCase.BitrateBps,
                                                    encodeCase.VideoEncoder))) {
            result.Error = encoder.LastErrorMessage();
            return result;
        }
    }
    // SetupOk only says setup succeeded. Start's own return value is not kept, so a failed encode
    // shows only through Error.
    result.SetupOk = true;
    encoder.Start(0);
    result.Error = encoder.LastErrorMessage();
    return result;
}

bool HaveFFmpegTools() {
    // The shell returns 0 only when both tools are found on PATH.
    return std::system("command -v ffprobe >/dev/null 2>&1 && command -v ffmpeg >/dev/null 2>&1") ==
           0;
}

// Captures only stdout unless the command itself merges stderr. If popen fails, the result is
// empty and exitStatus is left untouched. A child that did not exit normally reports -1.
std::string RunCommand(const std::string& command, int* exitStatus) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char chunk[65536];
    size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, read);
    const int status = ::pclose(pipe);
    if (exitStatus)
        *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// Wraps the text in single quotes for a POSIX shell. Each embedded quote closes the string, adds
// an escaped quote and reopens it, so it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::map<std::string, std::string> Probe(const std::string& file, const std::string& entries,
                                         bool countFrames) {
    // Stderr is merged into the output, so error lines enter the parse as well. Lines without '='
    // are skipped below.
    const std::string output =
        RunCommand("ffprobe -v error " + std::string(countFrames ? "-count_frames " : "") +
                   "-show_entries " + Quote(entries) + " -of flat " + Quote(file) + " 2>&1");
    std::map<std::string, std::string> values;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string value = line.substr(equals + 1);
        // The flat writer quotes string values, and the surrounding quotes are stripped so callers
        // compare against plain text.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // A key that appears twice keeps its last value.
        values[line.substr(0, equals)] = value;
    }
    return values;
}

std::string ReadBackErrors(const std::string& file) {
    // The redirection order sends ffprobe's stderr into the pipe and discards its stdout. The
    // second command decodes every stream into the null muxer, so an empty result means neither
    // tool complained.
    return RunCommand("ffprobe -v error -show_format -show_streams " + Quote(file) +
                      " 2>&1 >/dev/null") +
           RunCommand("ffmpeg -nostdin -v error -i " + Quote(file) + " -f null - 2>&1");
}

std::vector<uint8_t> DecodeFrameRGB(const std::string& file, int index, int width, int height) {
    // The comma inside eq() is escaped because a bare comma would separate filters in the filter
    // graph.
    const std::string output = RunCommand("ffmpeg -nostdin -v error -i " + Quote(file) + " -vf " +
                                          Quote("select=eq(n\\," + std::to_string(index) + ")") +
                                          " -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
    // Any size other than exactly one RGB24 frame, including no output at all, yields an empty
    // vector.
    if (output.size() != static_cast<size_t>(width) * height * 3)
        return {};
    return std::vector<uint8_t>(output.begin(), output.end());
}

// Sums each channel over the rectangle and divides with integer truncation. The rectangle must lie
// inside the picture, and w and h must be above zero.
TRGB MeanColour(const std::vector<uint8_t>& rgb, int width, int left, int top, int w, int h) {
    TRGB sum{0, 0, 0};
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += rgb[(static_cast<size_t>(y) * width + x) * 3 + c];
    for (int& channel : sum)
        channel /= w * h;
    return sum;
}

std::vector<std::string> TopLevelBoxes(const std::string& file) {
    std::ifstream stream(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                                     std::istreambuf_iterator<char>());
    std::vector<std::string> boxes;
    size_t pos = 0;
    // Each box starts with a 4-byte big-endian size followed by its 4-byte type. The type is
    // recorded before the size is checked.
    while (pos + 8 <= bytes.size()) {
        uint64_t size = (uint64_t{bytes[pos]} << 24) | (uint64_t{bytes[pos + 1]} << 16) |
                        (uint64_t{bytes[pos + 2]} << 8) | bytes[pos + 3];
        boxes.emplace_back(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
        // A size of 1 means a 64-bit size follows the type, and a size of 0 means the box runs to
        // the end of the file.
        if (size == 1 && pos + 16 <= bytes.size()) {
            size = 0;
            for (int i = 0; i < 8; ++i)
                size = (size << 8) | bytes[pos + 8 + i];
        } else if (size == 0) {
            size = bytes.size() - pos;
        }
        // A size below 8 cannot advance past a header, so the scan stops instead of looping or
        // walking backwards.
        if (size < 8)
            break;
        pos += size;
    }
    return boxes;
}

int64_t VideoPayloadBytes(const std::string& file) {
    // With csv=p=0, ffprobe prints one packet size per line, and the loop sums them.
    const std::string output = RunCommand("ffprobe -v error -select_streams v:0 -show_entries "
                                          "packet=size -of csv=p=0 " +
                                          Quote(file));
    std::istringstream lines(output);
    int64_t total = 0;
    int64_t size = 0;
    while (lines >> size)
        total += size;
    return total;
}

} // namespace encoder_test
