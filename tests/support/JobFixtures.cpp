/*
 * Fixtures for tests of the conversion engine. They include a message target that records what the
 * engine posts, builders for a run configuration and for video and image tasks, and writers of
 * input files: GIF animations, a WAV tone and an MP3 with damaged frames. The target passed to
 * MakeRunConfig receives the engine's messages, which Sequence or Messages read back afterwards.
 */
#include "JobFixtures.h"

#include "loopconv/VideoOutputInfo.h"

namespace testing_support {

using namespace loopconv;

const uint32_t kCyclePalette[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

void TRecordingTarget::PostEngineMessage(const TEngineMessage& message) {
    {
        // The lock is released before OnMessage runs, so the callback may call Messages or
        // Sequence without deadlocking on this non-recursive mutex.
        std::lock_guard guard(FLock);
        FMessages.push_back(message);
    }
    if (OnMessage)
        OnMessage(message);
}

std::vector<TEngineMessage> TRecordingTarget::Messages() const {
    std::lock_guard guard(FLock);
    // Returns a copy taken under the lock, so the caller can read it while the worker keeps
    // posting.
    return FMessages;
}

std::string TRecordingTarget::Sequence() const {
    std::string sequence;
    for (const auto& message : Messages()) {
        const char letter = message.Msg == kMsgProgress  ? 'P'
                            : message.Msg == kMsgSuccess ? 'S'
                            : message.Msg == kMsgError   ? 'E'
                            : message.Msg == kMsgFinish  ? 'F'
                            : message.Msg == kMsgWarning ? 'W'
                                                         : '?';
        // Only consecutive progress messages fold together: P, P, S, P, F gives "PSPF".
        if (letter == 'P' && !sequence.empty() && sequence.back() == 'P')
            continue;
        sequence += letter;
    }
    return sequence;
}

TConfigFlagV MakeRunConfig(std::shared_ptr<TRecordingTarget> target, TConvertMode mode,
                           const std::string& tempDir) {
    TConfigFlagV config;
    // The target is moved into the config, which then shares ownership of it with the caller.
    config.NotifyWnd = std::move(target);
    SetStandardMessageIds(config);
    config.TempDir = tempDir;
    config.ConvertMode = mode;
    return config;
}

TConvertFlagV MakeVideoTask(const std::string& source, const std::string& dest, int format) {
    TConvertFlagV task;
    task.SrcFile = source;
    task.DestFile = dest;
    task.AutoBKColor = true;
    task.OriginalSize = true;
    const TVideoOutputInfo info(static_cast<TVideoFormat>(format));
    auto& config = task.VideoConfig;
    config.VideoFormat = static_cast<uint8_t>(format);
    // Only format 17 gets 30 fps; 16 and every other format get 25.
    config.FrameRate = format == 16 ? 25 : (format == 17 ? 30 : 25);
    config.VideoBitrate = 800000;
    // The encoders and audio settings come from the format's own defaults.
    config.VideoEncoder = info.DefVideoEncoder;
    config.AudioEncoder = info.DefAudioEncoder;
    config.AudioBitrate = info.DefAudioBitrate;
    config.SampleRate = info.DefAudioSampleRate;
    config.Channels = info.DefChannelCount;
    return task;
}

TConvertFlagV MakeImageTask(const std::string& source, const std::string& folder, int imageFormat) {
    TConvertFlagV task;
    task.SrcFile = source;
    // For image tasks, DestFile holds the output folder rather than a file.
    task.DestFile = folder;
    task.AutoBKColor = true;
    task.ImageFormat = static_cast<uint8_t>(imageFormat);
    task.ImageQuality = 90;
    task.ImagePrefix = "frame_";
    return task;
}

TTestGif ColourCycleGif(int width, int height, int frames) {
    TTestGif gif;
    gif.Width = width;
    gif.Height = height;
    gif.GlobalPalette.assign(kCyclePalette, kCyclePalette + 4);
    for (int i = 0; i < frames; ++i)
        gif.Frames.push_back(SolidFrame(0, 0, width, height, static_cast<uint8_t>(i % 4), 4));
    return gif;
}

} // namespace testing_support

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>

namespace testing_support {

namespace {
void PutLE(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}
} // namespace

void WriteSineWav(const std::string& path, double seconds, int sampleRate, int channels) {
    // Example: 1 s at 44100 Hz in stereo gives 44100 frames, 176400 data bytes, a RIFF size of
    // 176436, a byte rate of 176400 and a block align of 4.
    const uint32_t frames = static_cast<uint32_t>(seconds * sampleRate);
    const uint32_t dataBytes = frames * channels * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    PutLE(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, channels, 2);
    PutLE(out, sampleRate, 4);
    PutLE(out, sampleRate * channels * 2, 4);
    PutLE(out, channels * 2, 2);
    PutLE(out, 16, 2);
    out.write("data", 4);
    PutLE(out, dataBytes, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        const auto sample =
            static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / sampleRate));
        for (int c = 0; c < channels; ++c)
            PutLE(out, static_cast<uint16_t>(sample), 2);
    }
}

bool WriteDamagedMp3(const std::string& path, double seconds) {
    const std::string command =
        "ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=" + std::to_string(seconds) +
        " -c:a libmp3lame -b:a 128k '" + path + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    std::vector<uint8_t> bytes = ReadBytes(path);
    std::vector<size_t> syncs;
    // Each 0xFF followed by a byte with its top three bits set is taken as a possible frame sync;
    // payload bytes can match this as well.
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && (bytes[i + 1] & 0xE0) == 0xE0)
            syncs.push_back(i);
    if (syncs.size() < 8)
        return false;
    // The three bytes after the middle sync are zeroed, which breaks that header while keeping its
    // 0xFF. Up to 196 bytes, starting four bytes past the sync a third of the way in, are set to
    // 0xFF. Example: 30 syncs put the broken header at syncs[15] and the garbage at syncs[10] + 4.
    const size_t header = syncs[syncs.size() / 2];
    std::fill(bytes.begin() + header + 1, bytes.begin() + header + 4, 0);
    const size_t garbage = syncs[syncs.size() / 3] + 4;
    std::fill(bytes.begin() + garbage, bytes.begin() + std::min(garbage + 196, bytes.size()), 0xFF);
    WriteBytes(path, bytes);
    return true;
}

TTestGif NoiseGif(int width, int height, int frames) {
    TTestGif gif;
    gif.Width = width;
    gif.Height = height;
    for (int i = 0; i < 256; ++i)
        gif.GlobalPalette.push_back(static_cast<uint32_t>(i * 0x010101 ^ (i << 16)));
    // A fixed seed makes the noise identical on every run.
    std::mt19937 random(7);
    for (int f = 0; f < frames; ++f) {
        TTestFrame frame = SolidFrame(0, 0, width, height, 0, 4);
        for (auto& index : frame.Indices)
            index = static_cast<uint8_t>(random());
        gif.Frames.push_back(frame);
    }
    return gif;
}

} // namespace testing_support
