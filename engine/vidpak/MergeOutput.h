#pragma once

#include "vidpak/FFHandles.h"
#include "vidpak/ProgramStreamTail.h"

#include <memory>

#include <string>

namespace loopconv {

// The merged file. It is written under a temporary name in the output file's folder and takes
// the output file's name only in Commit, so a failed or stopped merge leaves no partial file
// and never destroys a file that was there.
class TMergeOutput {
public:
    TMergeOutput(std::string fileName, const char* muxer);
    ~TMergeOutput(); // removes the temporary file unless committed
    TMergeOutput(const TMergeOutput&) = delete;
    TMergeOutput& operator=(const TMergeOutput&) = delete;

    bool NeedsGlobalHeader() const;
    // A stream copy of input: codec parameters (colour tags included) and side data.
    AVStream* AddVideoStream(const AVStream* input);
    AVStream* AddAudioStream(const AVCodecContext* encoder);

    // Creates the temporary file and writes the container header.
    void Open();
    // Takes the packet's reference; time stamps in its stream's time base.
    void Write(AVPacket* packet);
    // The same for the video stream, whose last frame program streams need stamped.
    void WriteVideo(AVPacket* packet);
    // Finishes the file and renames it over the output file.
    void Commit();

private:
    [[noreturn]] void Fail(int code) const;

    std::string FFileName;
    std::string FTempName;
    TAVOutputPtr FContext;
    bool FCreated = false;
    bool FCommitted = false;
    std::unique_ptr<TProgramStreamTail> FVideoTail;
};

} // namespace loopconv
