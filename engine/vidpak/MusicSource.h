#pragma once

#include "vidpak/MusicDecoder.h"

#include <memory>
#include <string>
#include <vector>

namespace loopconv {

// The music as one stream of samples in the target format: the files play one after another
// and, when looping, start over from the first.
class TMusicSource {
public:
    // Opens every file once, so a missing or undecodable file fails before anything is written.
    TMusicSource(std::vector<std::string> fileNames, const TMusicFormat& format, bool loop,
                 TMergeWarning warn = {});

    // Moves up to count samples into frame (whose buffer holds at least count); returns how
    // many were moved, fewer than count only when the music is over.
    int Read(AVFrame* frame, int count);

private:
    void Fill(int count);
    void NextFile();

    std::vector<std::string> FFileNames;
    TMusicFormat FFormat;
    bool FLoop;
    TMergeWarning FWarn;
    size_t FFileIndex = 0;
    std::unique_ptr<TMusicDecoder> FDecoder;
    TAVAudioFifoPtr FFifo;
    // A loop over files that yield no samples at all would never end.
    bool FPassHadSamples = false;
};

} // namespace loopconv
