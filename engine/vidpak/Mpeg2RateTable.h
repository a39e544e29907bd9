#pragma once

extern "C" {
#include <libavutil/rational.h>
}

namespace loopconv {

// The frame rates of the MPEG-2 standard's table, ending with {0, 0}. FFmpeg's encoder reaches
// other rates only through frame_rate_extension, which Main profile (and every DVD player)
// forbids.
extern const AVRational kMpeg2FrameRates[];

} // namespace loopconv
