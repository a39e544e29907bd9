#pragma once

extern "C" {
#include <libavutil/rational.h>
}

#include <string>

namespace loopconv {

// The frame rates of the MPEG-2 standard's table, ending with {0, 0}. FFmpeg's encoder reaches
// other rates only through frame_rate_extension, which Main profile (and every DVD player)
// forbids.
extern const AVRational kMpeg2FrameRates[];

// The whole rates of that table as the settings offer them: "24;25;30;50;60".
const std::string& Mpeg2WholeFPSList();

// The one frame rate a video format (TVideoFormat ordinal) allows: 25 for MPEG-2 PAL, 30 for
// MPEG-2 NTSC; 0 when the rate is free.
int FixedFrameRate(int videoFormat);

} // namespace loopconv
