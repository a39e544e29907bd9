/*
 * Holds the MPEG-2 frame rate table and derives from it the whole rates offered to the settings
 * and the fixed rate of each MPEG-2 video format.
 */
#include "loopconv/Mpeg2FrameRates.h"

#include "loopconv/VideoFormat.h"
#include "vidpak/Mpeg2RateTable.h"

namespace loopconv {

const AVRational kMpeg2FrameRates[] = {{24000, 1001}, {24, 1}, {25, 1},
                                       {30000, 1001}, {30, 1}, {50, 1},
                                       {60000, 1001}, {60, 1}, {0, 0}};

const std::string& Mpeg2WholeFPSList() {
    // Built once, on the first call; C++ makes that first initialisation thread-safe.
    static const std::string list = [] {
        std::string text;
        // Stops at the {0, 0} end; only denominator 1 counts, giving "24;25;30;50;60".
        for (const AVRational* rate = kMpeg2FrameRates; rate->num; ++rate)
            if (rate->den == 1)
                text += (text.empty() ? "" : ";") + std::to_string(rate->num);
        return text;
    }();
    return list;
}

int FixedFrameRate(int videoFormat) {
    switch (static_cast<TVideoFormat>(videoFormat)) {
    case TVideoFormat::vfMPEG2PAL:
        return 25;
    case TVideoFormat::vfMPEG2NTSC:
        return 30;
    default:
        return 0;
    }
}

} // namespace loopconv
