/*
 * Opens a media file for the merge, reads its stream info and picks its best stream of the wanted
 * type, turning each FFmpeg failure into an EMergeError that names the file.
 */
#include "vidpak/MergeMediaInput.h"

#include "vidpak/FileUrl.h"
#include "vidpak/MergeError.h"

namespace loopconv {

TAVInputPtr OpenMergeInput(const std::string& fileName, AVMediaType type, const std::string& kind,
                           const std::string& streamName, int& streamIndex) {
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, FileUrl(fileName).c_str(), nullptr, nullptr);
    if (rc < 0)
        ThrowMergeError("Cannot open " + kind + " file", fileName, rc);
    // Owned from here on, so a later throw closes the input.
    TAVInputPtr input(raw);
    rc = avformat_find_stream_info(raw, nullptr);
    if (rc < 0)
        ThrowMergeError("Cannot read " + kind + " file", fileName, rc);
    // Gives the stream index or a negative error code, which the message then carries.
    rc = av_find_best_stream(raw, type, -1, -1, nullptr, 0);
    if (rc < 0)
        ThrowMergeError("No " + streamName + " stream in " + kind + " file", fileName, rc);
    streamIndex = rc;
    return input;
}

} // namespace loopconv
