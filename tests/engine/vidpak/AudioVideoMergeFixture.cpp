/*
 * Builds inputs for the merge tests and checks their outputs by running the ffmpeg and ffprobe
 * command-line tools. WAV files are the exception: they are assembled byte by byte here.
 * RunCommand and Quote underlie every tool call, and the probe helpers parse ffprobe's key=value
 * or CSV text. TFFErrorCapture sends the in-process FFmpeg log into a global list guarded by a
 * mutex while it lives. TMergeScene and TMergeEvents give each test a fresh folder, valid default
 * options and recorded callbacks.
 */
#include "AudioVideoMergeFixture.h"

extern "C" {
#include <libavutil/log.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <sys/wait.h>

namespace merge_test {

using loopconv::TVideoFormat;

// Collects all of the command's standard output; standard error is included only when the command
// redirects it. ExitCode stays -1 when popen fails or the process did not exit normally, for
// example when it was killed by a signal.
TCommandResult RunCommand(const std::string& command) {
    TCommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.Output.append(buffer, count);
    const int status = pclose(pipe);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Single-quotes the text for the POSIX shell. Each embedded quote becomes '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

namespace {

void RunOrFail(const std::string& command) {
    const TCommandResult result = RunCommand(command + " 2>&1");
    // ASSERT in a void helper returns only from this helper. The calling test goes on but is
    // marked failed.
    ASSERT_EQ(result.ExitCode, 0) << command << "\n" << result.Output;
}

std::string Probe(const std::string& arguments, const std::string& file) {
    // Standard error is merged in, so ffprobe's complaints land in the returned text.
    return RunCommand("ffprobe -v error " + arguments + " " + Quote(file) + " 2>&1").Output;
}

// Appends the low byte first: PutLE(b, 0x0102, 2) pushes 0x02, then 0x01.
void PutLE(std::vector<uint8_t>& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

void MakeVideo(TVideoFormat format, const std::string& path, int frames, int rate) {
    const loopconv::TVideoFormatInfo& info = loopconv::VideoFormatInfo(format);
    // A 64x48 test pattern with explicit BT.709 limited-range tags, so tests can check that a
    // stream copy keeps them. Only libx264 gets the faster preset.
    RunOrFail("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=" + std::to_string(rate) +
              " -frames:v " + std::to_string(frames) + " -c:v " + info.VideoCodec +
              (std::strcmp(info.VideoCodec, "libx264") == 0 ? " -preset veryfast" : "") +
              " -pix_fmt yuv420p -colorspace bt709 -color_primaries bt709 -color_trc bt709"
              " -color_range tv -f " +
              info.Muxer + " " + Quote(path));
}

void WriteSineWav(const std::string& path, double seconds, int sampleRate, int channels,
                  double amplitude) {
    // The frame count is rounded from seconds × rate. For example 0.7 × 44100 = 30870 frames, and
    // with 2 channels of 2 bytes, dataSize = 123480.
    const auto frames = static_cast<uint32_t>(std::lround(seconds * sampleRate));
    const uint32_t dataSize = frames * channels * 2;
    std::vector<uint8_t> bytes{'R', 'I', 'F', 'F'};
    // The RIFF size counts everything after this field: 4 ("WAVE") + 24 (fmt chunk with its
    // header) + 8 (data header) = 36, plus the sample data.
    PutLE(bytes, 36 + dataSize, 4);
    for (const char c : std::string("WAVEfmt "))
        bytes.push_back(static_cast<uint8_t>(c));
    // The fmt chunk: its size 16, format 1, channel count, sample rate, byte rate, block align and
    // 16 bits per sample.
    PutLE(bytes, 16, 4);
    PutLE(bytes, 1, 2); // PCM
    PutLE(bytes, channels, 2);
    PutLE(bytes, sampleRate, 4);
    PutLE(bytes, sampleRate * channels * 2, 4);
    PutLE(bytes, channels * 2, 2);
    PutLE(bytes, 16, 2);
    for (const char c : std::string("data"))
        bytes.push_back(static_cast<uint8_t>(c));
    PutLE(bytes, dataSize, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        // A 440 Hz tone. Amplitude 0.5 scales to peaks of lround(16383.5) = 16384.
        const double value = amplitude * std::sin(2 * std::numbers::pi * 440.0 * i / sampleRate);
        const auto sample = static_cast<int16_t>(std::lround(value * 32767));
        // The same sample goes to every channel, interleaved frame by frame.
        for (int c = 0; c < channels; ++c)
            PutLE(bytes, static_cast<uint16_t>(sample), 2);
    }
    testing_support::WriteBytes(path, bytes);
}

void MakeQuietMusic(const std::string& path, double seconds) {
    // ffmpeg picks the output codec from the path's extension; the bit rate is set to 96 kbps.
    RunOrFail("ffmpeg -v error -y -f lavfi -i sine=frequency=660:sample_rate=44100:duration=" +
              std::to_string(seconds) + " -b:a 96k " + Quote(path));
}

std::map<std::string, std::string> ProbeStream(const std::string& file, const std::string& stream) {
    std::map<std::string, std::string> values;
    std::istringstream lines(
        Probe("-select_streams " + stream +
                  " -show_entries stream=codec_name,sample_rate,channels,bit_rate,color_range,"
                  "color_space,color_transfer,color_primaries -of default=nw=1",
              file));
    std::string line;
    // Lines without '=' are skipped; a repeated key keeps its last value.
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

double ProbeFormatDuration(const std::string& file) {
    // atof gives 0 when ffprobe prints nothing numeric, for example for a missing file.
    return std::atof(Probe("-show_entries format=duration -of csv=p=0", file).c_str());
}

int CountPackets(const std::string& file, const std::string& stream) {
    // -count_packets makes ffprobe read the whole stream. atoi gives 0 if the output is not a
    // number.
    return std::atoi(Probe("-select_streams " + stream +
                               " -count_packets -show_entries stream=nb_read_packets -of csv=p=0",
                           file)
                         .c_str());
}

double PacketSpan(const std::string& file, const std::string& stream) {
    std::istringstream lines(Probe("-select_streams " + stream +
                                       " -show_entries packet=pts_time,duration_time -of csv=p=0",
                                   file));
    double first = 1e9;
    double last = -1e9;
    std::string line;
    while (std::getline(lines, line)) {
        double pts = 0;
        double duration = 0;
        // A line whose pts cannot be read (such as N/A) is skipped, and a missing duration counts
        // as 0. Packets at 0 s and 1.5 s, each lasting 0.5 s, give a span of 2.0. With no packets
        // the result is 0.
        if (std::sscanf(line.c_str(), "%lf,%lf", &pts, &duration) < 1)
            continue;
        first = std::min(first, pts);
        last = std::max(last, pts + duration);
    }
    return last > first ? last - first : 0;
}

std::vector<double> AudioLevels(const std::string& file, double windowSeconds) {
    constexpr int kRate = 8000;
    const std::string raw = RunCommand("ffmpeg -v error -i " + Quote(file) +
                                       " -map 0:a:0 -ac 1 -ar 8000 -f s16le - 2>/dev/null")
                                .Output;
    // The audio is decoded to mono 8 kHz 16-bit samples. A 0.1 s window is 800 samples, and a
    // trailing partial window is dropped.
    const size_t window = static_cast<size_t>(windowSeconds * kRate);
    const size_t count = raw.size() / 2;
    std::vector<double> levels;
    for (size_t start = 0; start + window <= count; start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) {
            int16_t sample;
            // memcpy avoids an unaligned read from the string's buffer.
            std::memcpy(&sample, raw.data() + 2 * i, 2);
            sum += (sample / 32768.0) * (sample / 32768.0);
        }
        // The root of the mean square of samples scaled to ±1. A full-scale sine gives about
        // 0.707.
        levels.push_back(std::sqrt(sum / window));
    }
    return levels;
}

std::vector<std::string> TopLevelBoxes(const std::string& file) {
    const std::vector<uint8_t> bytes = testing_support::ReadBytes(file);
    std::vector<std::string> types;
    size_t pos = 0;
    while (pos + 8 <= bytes.size()) {
        // Each box starts with a 4-byte big-endian size, then its 4-byte type.
        uint64_t size = (uint64_t{bytes[pos]} << 24) | (bytes[pos + 1] << 16) |
                        (bytes[pos + 2] << 8) | bytes[pos + 3];
        types.emplace_back(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
        if (size == 1 && pos + 16 <= bytes.size()) { // 64-bit size follows the type
            size = 0;
            for (int i = 0; i < 8; ++i)
                size = (size << 8) | bytes[pos + 8 + i];
        }
        // Size 0 (box runs to the end of file), a 64-bit size that is not present, or any size
        // below 8 stops the walk, so it cannot loop in place.
        if (size < 8)
            break;
        pos += size;
    }
    return types;
}

std::string DecodeErrors(const std::string& file) {
    // Empty when the whole file decodes without an error-level message.
    return RunCommand("ffmpeg -nostdin -v error -i " + Quote(file) + " -f null - 2>&1").Output;
}

std::vector<std::string> FolderFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted, so comparisons do not depend on the order of directory iteration.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// Shared by CaptureErrors, which may run on FFmpeg's threads, and by the test thread reading
// Errors().
std::mutex gErrorLock;
std::vector<std::string> gErrors;

// FFmpeg reaches this executable only through libloopconv, so its log hooks are looked up in
// the loaded library rather than linked.
using TLogCallback = void (*)(void*, int, const char*, va_list);
void SetLogCallback(TLogCallback callback) {
    using TSetter = void (*)(TLogCallback);
    // RTLD_DEFAULT searches every loaded object. A failed assertion returns from this helper only.
    const auto setter = reinterpret_cast<TSetter>(dlsym(RTLD_DEFAULT, "av_log_set_callback"));
    ASSERT_NE(setter, nullptr) << "libavutil is not loaded";
    setter(callback);
}

void CaptureErrors(void* context, int level, const char* format, va_list arguments) {
    // In FFmpeg, higher levels are less severe, so warnings, info and debug messages are dropped.
    if (level > AV_LOG_ERROR)
        return;
    char text[1024];
    std::vsnprintf(text, sizeof text, format, arguments);
    // A non-null log context starts with a pointer to its AVClass, whose item_name gives the
    // component's name; "?" is used when there is none. Messages are cut to 1023 characters.
    const AVClass* avClass = context ? *static_cast<AVClass**>(context) : nullptr;
    std::lock_guard<std::mutex> lock(gErrorLock);
    gErrors.push_back(std::string(avClass ? avClass->item_name(context) : "?") + ": " + text);
}

} // namespace

TFFErrorCapture::TFFErrorCapture() {
    std::lock_guard<std::mutex> lock(gErrorLock);
    // Clears earlier messages before installing the hook, so each capture starts empty.
    gErrors.clear();
    SetLogCallback(CaptureErrors);
}

TFFErrorCapture::~TFFErrorCapture() {
    // Restores FFmpeg's default log printer, found the same way.
    SetLogCallback(reinterpret_cast<TLogCallback>(dlsym(RTLD_DEFAULT, "av_log_default_callback")));
}

std::vector<std::string> TFFErrorCapture::Errors() const {
    std::lock_guard<std::mutex> lock(gErrorLock);
    return gErrors;
}

TMergeScene::TMergeScene()
    : Video(Dir.File("video.mp4")), Music(Dir.File("music.wav")), Output(Dir.File("out.mp4")) {
    // 50 frames at 25 fps make the 2 s video.
    MakeVideo(TVideoFormat::vfMP4, Video, 50, 25);
    WriteSineWav(Music, 0.7, 44100, 2, 0.5);
    testing_support::WriteBytes(Output, {'o', 'l', 'd'});
}

void TMergeScene::Fill(loopconv::TAVMergeOption& options) const {
    options.VideoFile = Video;
    options.AudioFiles = {Music};
    options.OutputFile = Output;
    options.VideoConfig.VideoFormat = static_cast<uint8_t>(TVideoFormat::vfMP4);
    options.VideoConfig.SampleRate = 44100;
    options.VideoConfig.Channels = 2;
    // A valid MP4 merge: 44.1 kHz stereo audio at 128 kbps.
    options.VideoConfig.AudioBitrate = 128000;
}

void TMergeEvents::Attach(loopconv::TAVMergeOption& options) {
    // The callbacks capture this, so the events object must outlive every merge that uses these
    // options.
    options.OnProgress = [this](uint8_t percent) { Progress.push_back(percent); };
    options.OnError = [this](const std::string& text) { Errors.push_back(text); };
}

} // namespace merge_test
