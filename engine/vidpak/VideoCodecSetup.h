#pragma once

#include "vidpak/FFHandles.h"
#include "vidpak/OutputPlan.h"

namespace loopconv {

// MPEG-2 rate control limits that keep program streams inside DVD-style decoder buffers.
inline constexpr int64_t kMpeg2MaxRateBps = 9000000;
inline constexpr int kMpeg2BufferBits = 224 * 1024 * 8;

// Opens the video encoder of a plan: YUV 4:2:0, our colour tags, the rate control and the
// codec's own tuning. Throws EEncodeError with FFmpeg's reason.
TAVCodecContextPtr OpenVideoEncoder(const TOutputPlan& plan);

// The program stream mux rate that carries an MPEG-2 stream of that peak rate.
int64_t ProgramStreamMuxRate(int64_t maxRateBps);

} // namespace loopconv
