#include "CliTasks.h"

#include "imaging/ImageFile.h"
#include "util/EngineError.h"
#include "util/FileUtils.h"
#include "util/ImageType.h"
#include "vidpak/FrameSize.h"
#include "vidpak/Mpeg2FrameRates.h"
#include "vidpak/VideoOutputInfo.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace loopconv::cli {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The offered format whose extension OUTPUT has; MPEG-2 files take the 30 fps one.
std::optional<int> FormatOfExtension(const std::string& path) {
    const std::string ext = Lower(ExtractFileExt(path));
    if (ext == ".mpg" || ext == ".mpeg")
        return static_cast<int>(TVideoFormat::vfMPEG2NTSC);
    for (const auto& info : ALL_VFS)
        if (info.Muxer && ext == info.Ext)
            return static_cast<int>(info.Format);
    return std::nullopt;
}

bool NamesAFolder(const std::string& path) {
    return !path.empty() && (path.back() == '/' || DirectoryExists(path));
}

struct TSourceSize {
    int Width = 0;
    int Height = 0;
};

// The logical screen from the header alone: the job decodes the file itself later.
TSourceSize ReadGifScreenSize(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    unsigned char header[10] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        throw EConvertError("Cannot read GIF file \"" + fileName + "\"");
    return {header[6] | header[7] << 8, header[8] | header[9] << 8};
}

// The source's own size (GIF screen or picture size).
TSourceSize ReadSourceSize(const std::string& fileName) {
    if (ImageType(fileName) == ikGIF)
        return ReadGifScreenSize(fileName);
    const TImageSize size = GPImageSize(fileName);
    return {size.Width, size.Height};
}

void FillVideoConfig(const TCliOptions& options, int format, const std::string& input,
                     TConvertFlagV& task) {
    TVideoOutputConfig& config = task.VideoConfig;
    const TVideoOutputInfo info(static_cast<TVideoFormat>(format));
    config.VideoFormat = static_cast<uint8_t>(format);
    config.VideoEncoder = info.DefVideoEncoder;
    config.AudioEncoder = info.DefAudioEncoder;
    config.Channels = info.DefChannelCount;
    config.AudioBitrate = info.DefAudioBitrate;
    config.SampleRate = info.DefAudioSampleRate;
    const int defaultFps = std::atoi(info.DefFPS.c_str());
    config.FrameRate = options.FrameRate.value_or(defaultFps > 0 ? defaultFps : 25);
    if (const int fixedRate = FixedFrameRate(format))
        config.FrameRate = fixedRate;
    task.OriginalSize = !options.Width;
    if (options.Width) {
        config.Width = *options.Width;
        config.Height = *options.Height;
    } else {
        const TSourceSize size = ReadSourceSize(input);
        config.Width = size.Width;
        config.Height = size.Height;
    }
    config.VideoBitrate =
        options.BitrateKbps
            ? *options.BitrateKbps * 1000
            : info.VBitrate(RoundUpTo4(config.Width), RoundUpTo4(config.Height), config.FrameRate,
                            static_cast<TVQuality>(options.Quality));
}

TConvertFlagV BuildTask(const TCliOptions& options, const std::string& input, bool manyInputs) {
    TConvertFlagV task;
    task.SrcFile = input;
    task.AutoBKColor = options.AutoBackground;
    task.BKColor = options.Background;
    task.ImageQuality = static_cast<uint8_t>(options.JpegQuality);
    task.MusicFile = options.Music;
    task.MusicLoop = options.MusicLoop;
    task.Speed = options.Speed;
    task.Duration = options.Duration;
    task.LoopTimes = options.Duration > 0 ? 0 : options.Replays;
    if (options.ImageFormat) {
        task.ImageFormat = static_cast<uint8_t>(*options.ImageFormat);
        task.DestFile = AddDirChar(options.Output);
        task.ImagePrefix = FileNameWithoutExt(input) + "_";
        task.VideoConfig.FrameRate = 25;
        return task;
    }
    const bool intoFolder = manyInputs || NamesAFolder(options.Output);
    std::optional<int> format = options.Format;
    if (!format && !intoFolder) {
        format = FormatOfExtension(options.Output);
        if (!format)
            throw std::invalid_argument("\"" + options.Output +
                                        "\" has no video extension Loopcast writes; use --format "
                                        "or see --list-formats");
    }
    const int id = format.value_or(static_cast<int>(TVideoFormat::vfMP4));
    task.DestFile = intoFolder ? AddDirChar(options.Output) + FileNameWithoutExt(input) +
                                     VideoFormatInfo(id).Ext
                               : options.Output;
    FillVideoConfig(options, id, input, task);
    return task;
}

} // namespace

std::vector<TConvertFlagV> BuildTasks(const TCliOptions& options) {
    std::vector<TConvertFlagV> tasks;
    for (const auto& input : options.Inputs)
        tasks.push_back(BuildTask(options, input, options.Inputs.size() > 1));
    return tasks;
}

} // namespace loopconv::cli
