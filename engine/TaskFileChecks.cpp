/*
 * Checks a task's files before conversion and throws EConvertError with a readable message on
 * failure. It covers the source kind, music that really decodes to sound, outputs that would
 * overwrite an input, and tasks whose outputs would collide.
 */
#include "loopconv/TaskFileChecks.h"

#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"
#include "loopconv/ImageType.h"
#include "loopconv/InputFile.h"
#include "vidpak/MusicDecoder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace loopconv {

namespace {

// Enough packets to reach the first sound of any real music file.
constexpr int kMusicProbePackets = 64;

std::string LowerExtension(const std::string& fileName) {
    std::string ext = ExtractFileExt(fileName);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

bool IsEmptyFile(const std::string& fileName) {
    // A failed stat yields false, so a missing file is never reported as empty.
    struct stat status {};
    return ::stat(fileName.c_str(), &status) == 0 && status.st_size == 0;
}

[[noreturn]] void Refuse(const std::string& fileName, const std::string& reason) {
    throw EConvertError("Cannot read \"" + fileName + "\": " + reason);
}

// Decodes until the first samples arrive; false when the file ends without any.
bool YieldsSound(const std::string& fileName) {
    // Decodes into a stereo 44.1 kHz planar float FIFO. If 64 packets still yield no samples but
    // the file goes on, it is accepted.
    const TMusicFormat format{44100, 2, AV_SAMPLE_FMT_FLTP};
    TMusicDecoder decoder(fileName, format);
    TAVAudioFifoPtr fifo(av_audio_fifo_alloc(format.SampleFormat, format.Channels, 1));
    if (!fifo)
        throw EConvertError("Not enough memory to read \"" + fileName + "\"");
    for (int packet = 0; packet < kMusicProbePackets; ++packet) {
        const bool more = decoder.DecodeInto(fifo.get());
        if (av_audio_fifo_size(fifo.get()) > 0)
            return true;
        if (!more)
            return false;
    }
    return true;
}

// Where a task's output lands, for comparing outputs: the file, or the sequence's folder and
// prefix. Compared after making the folder absolute and normal.
std::string OutputKey(const TConvertFlagV& task, TConvertMode mode) {
    namespace fs = std::filesystem;
    std::error_code error;
    const std::string target =
        mode == TConvertMode::cmImageSerial ? task.DestFile + task.ImagePrefix : task.DestFile;
    const std::string folder = ExtractFilePath(target);
    const fs::path absolute = fs::absolute(fs::u8path(folder.empty() ? "." : folder), error);
    const fs::path normal = fs::weakly_canonical(absolute, error);
    return (error ? absolute : normal).string() + "/" + ExtractFileName(target);
}

} // namespace

// Emptiness is reported before the extension is looked at.
std::string UnknownSourceReason(const std::string& fileName) {
    if (IsEmptyFile(fileName))
        return "the file is empty";
    if (LowerExtension(fileName) == ".gif")
        return "not a GIF file";
    return "not a GIF, BMP, JPEG or PNG picture";
}

// ImageType runs only after CheckInputFile has passed; the kind found is returned to the caller.
int CheckSourceFile(const std::string& fileName) {
    CheckInputFile(fileName);
    const int kind = ImageType(fileName);
    if (kind == ikUnknown)
        Refuse(fileName, UnknownSourceReason(fileName));
    return kind;
}

void CheckMusicFile(const std::string& fileName) {
    CheckInputFile(fileName);
    if (IsEmptyFile(fileName))
        throw EConvertError("The music file \"" + fileName + "\" is empty");
    bool sound = false;
    // Only EConvertError is rewrapped with the music prefix; other exceptions pass through
    // unchanged.
    try {
        sound = YieldsSound(fileName);
    } catch (const EConvertError& error) {
        throw EConvertError(std::string("Unusable music file: ") + error.what());
    }
    if (!sound)
        throw EConvertError("The music file \"" + fileName + "\" holds no sound");
}

void CheckNotOverwritingInput(const std::string& destination, const std::string& input) {
    if (SameFile(destination, input))
        throw EConvertError("The output \"" + destination + "\" is the input file \"" + input +
                            "\"; choose another output name");
}

// Image-sequence tasks have only their source checked. Music is checked for overwriting and
// readability only, not for sound.
int CheckTaskFiles(const TConvertFlagV& task, TConvertMode mode) {
    const int kind = CheckSourceFile(task.SrcFile);
    if (mode == TConvertMode::cmVideo) {
        CheckNotOverwritingInput(task.DestFile, task.SrcFile);
        if (!task.MusicFile.empty()) {
            CheckNotOverwritingInput(task.DestFile, task.MusicFile);
            CheckInputFile(task.MusicFile); // the job decodes a little of it before encoding
        }
    }
    return kind;
}

// The first task to claim a key keeps it; the second throws an error naming both sources. Keys
// compare as exact strings.
void CheckDistinctOutputs(const std::vector<TConvertFlagV>& tasks, TConvertMode mode) {
    std::map<std::string, const TConvertFlagV*> seen;
    for (const TConvertFlagV& task : tasks) {
        const auto [where, added] = seen.emplace(OutputKey(task, mode), &task);
        if (!added)
            throw EConvertError("\"" + where->second->SrcFile + "\" and \"" + task.SrcFile +
                                "\" would both be written to \"" +
                                (mode == TConvertMode::cmImageSerial
                                     ? task.DestFile + task.ImagePrefix + "*"
                                     : task.DestFile) +
                                "\"; give them different names or folders");
    }
}

} // namespace loopconv
