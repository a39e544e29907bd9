/*
 * Turns parsed options into one TConvertFlagV per input, filling whatever the command line leaves
 * open from the chosen format's defaults or from the source file. BuildTask chooses between
 * image-sequence and video mode and resolves the destination, either a file or a folder plus the
 * input's base name. It also picks the format and checks the files. BuildTasks then refuses
 * outputs that collide across tasks.
 */
#include "CliTasks.h"

#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"
#include "loopconv/FrameSize.h"
#include "loopconv/ImageFile.h"
#include "loopconv/ImageType.h"
#include "loopconv/InputFile.h"
#include "loopconv/Mpeg2FrameRates.h"
#include "loopconv/OfferedFormats.h"
#include "loopconv/TaskFileChecks.h"
#include "loopconv/VideoOutputInfo.h"

#include <cstdio>
#include <stdexcept>

namespace loopconv::cli {

namespace {

// The offered format whose extension OUTPUT has.
std::optional<int> FormatOfExtension(const std::string& path) {
    // An extension that no format claims, or whose format is not offered, gives nothing.
    const int id = FormatFromExtension(ExtractFileExt(path));
    return IsFormatOffered(id) ? std::optional<int>(id) : std::nullopt;
}

// A trailing slash names a folder even before the folder exists; without one, only an existing
// directory counts.
bool NamesAFolder(const std::string& path) {
    return !path.empty() && (path.back() == '/' || DirectoryExists(path));
}

struct TSourceSize {
    int Width = 0;
    int Height = 0;
};

// The source's own size: a GIF's logical screen from its header alone (the job decodes the
// file itself later), else the picture's size.
TSourceSize ReadSourceSize(const std::string& fileName) {
    // Zero-filled, so bytes that were not read stay zero. If the file cannot be opened, read stays
    // 0 and GPImageSize decides. A GIF's logical screen is two little-endian 16-bit words at
    // offsets 6 and 8; for example, bytes 0x40 0x01 0xF0 0x00 there give 320 by 240.
    unsigned char header[16] = {};
    size_t read = 0;
    if (const TInputFile file = OpenInputFile(fileName))
        read = std::fread(header, 1, sizeof header, file.get());
    if (ImageTypeOfBytes(header, read) == ikGIF && read >= 10)
        return {header[6] | header[7] << 8, header[8] | header[9] << 8};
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
    // Frame-rate order: a fixed rate of the format beats --fps, which beats the format's default.
    // 25 is used when that default text does not parse to a positive number.
    const int defaultFps = std::atoi(info.DefFPS.c_str());
    config.FrameRate = options.FrameRate.value_or(defaultFps > 0 ? defaultFps : 25);
    if (const int fixedRate = FixedFrameRate(format))
        config.FrameRate = fixedRate;
    // --size always sets Width and Height together, so testing Width alone is enough.
    task.OriginalSize = !options.Width;
    if (options.Width) {
        config.Width = *options.Width;
        config.Height = *options.Height;
    } else {
        const TSourceSize size = ReadSourceSize(input);
        config.Width = size.Width;
        config.Height = size.Height;
    }
    // --bitrate is given in kbit/s and stored in bit/s. Otherwise the rate is derived from the
    // frame size rounded up to multiples of 4 (321 by 241 is rated as 324 by 244), the frame rate
    // and the quality class.
    config.VideoBitrate =
        options.BitrateKbps
            ? *options.BitrateKbps * 1000
            : info.VBitrate(RoundUpTo4(config.Width), RoundUpTo4(config.Height), config.FrameRate,
                            static_cast<TVQuality>(options.Quality));
}

// An image-sequence task returns early with a folder destination, a prefix of the input's base
// name plus an underscore, and a fixed 25 fps; it skips CheckTaskFiles. A video goes into a folder
// when there are several inputs or OUTPUT names a folder, and there the format defaults to MP4. A
// single output file takes its format from its extension.
TConvertFlagV BuildTask(const TCliOptions& options, const std::string& input, bool manyInputs) {
    // Before anything opens the file: a FIFO would block the open.
    CheckSourceFile(input);
    TConvertFlagV task;
    task.SrcFile = input;
    task.AutoBKColor = options.AutoBackground;
    task.BKColor = options.Background;
    task.ImageQuality = static_cast<uint8_t>(options.JpegQuality);
    task.MusicFile = options.Music;
    task.MusicLoop = options.MusicLoop;
    task.Speed = options.Speed;
    task.Duration = options.Duration;
    // With a duration, the duration decides the length, so replays are set to 0.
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
    CheckTaskFiles(task, TConvertMode::cmVideo);
    return task;
}

} // namespace

// All inputs are built before anything converts, so one bad input refuses the whole run.
std::vector<TConvertFlagV> BuildTasks(const TCliOptions& options) {
    std::vector<TConvertFlagV> tasks;
    for (const auto& input : options.Inputs)
        tasks.push_back(BuildTask(options, input, options.Inputs.size() > 1));
    CheckDistinctOutputs(tasks,
                         options.ImageFormat ? TConvertMode::cmImageSerial : TConvertMode::cmVideo);
    return tasks;
}

} // namespace loopconv::cli
