/*
 * Turns a list of music files into one sample stream. Read has Fill top up the FIFO from the
 * current decoder; when a file runs dry, NextFile opens the next one, wraps to the first when
 * looping, or leaves no decoder, which ends the stream. Samples decoded beyond a request wait in
 * the FIFO for the next Read.
 */
#include "vidpak/MusicSource.h"

#include "vidpak/MergeError.h"

#include <algorithm>
#include <utility>

namespace loopconv {

TMusicSource::TMusicSource(std::vector<std::string> fileNames, const TMusicFormat& format,
                           bool loop, TMergeWarning warn)
    : FFileNames(std::move(fileNames)), FFormat(format), FLoop(loop), FWarn(std::move(warn)) {
    if (FFileNames.empty())
        throw EMergeError("No music file to merge");
    for (size_t i = 1; i < FFileNames.size(); ++i)
        TMusicDecoder probe(FFileNames[i], FFormat);
    FDecoder = std::make_unique<TMusicDecoder>(FFileNames[0], FFormat, FWarn);
    FFifo.reset(av_audio_fifo_alloc(FFormat.SampleFormat, FFormat.Channels, 4096));
    if (!FFifo)
        ThrowMergeError("Cannot decode music file", FFileNames[0], AVERROR(ENOMEM));
}

int TMusicSource::Read(AVFrame* frame, int count) {
    Fill(count);
    const int moved = std::min(count, av_audio_fifo_size(FFifo.get()));
    if (moved <= 0)
        return 0;
    return av_audio_fifo_read(FFifo.get(), reinterpret_cast<void**>(frame->data), moved);
}

void TMusicSource::Fill(int count) {
    while (FDecoder && av_audio_fifo_size(FFifo.get()) < count) {
        const int before = av_audio_fifo_size(FFifo.get());
        const bool more = FDecoder->DecodeInto(FFifo.get());
        FPassHadSamples = FPassHadSamples || av_audio_fifo_size(FFifo.get()) > before;
        if (!more)
            NextFile();
    }
}

void TMusicSource::NextFile() {
    FDecoder.reset();
    // Without a decoder Fill stops, so Read then returns what the FIFO still holds and 0 after
    // that.
    if (++FFileIndex == FFileNames.size()) {
        if (!FLoop || !FPassHadSamples)
            return;
        FFileIndex = 0;
        FPassHadSamples = false;
    }
    FDecoder = std::make_unique<TMusicDecoder>(FFileNames[FFileIndex], FFormat, FWarn);
}

} // namespace loopconv
