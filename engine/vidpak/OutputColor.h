#pragma once

// The one RGB to YUV conversion every output uses, and the tags that say so. BT.601 with
// limited range: AVI (MPEG-4 Visual), FLV (Sorenson) and WMV bitstreams have no place for
// colour tags, and players decode such untagged pictures as BT.601, so this choice shows the
// same colours in every format; H.264, MPEG-2, MKV and MOV carry the tags explicitly.

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace loopconv {

inline constexpr int kSwsColorMatrix = SWS_CS_ITU601;
inline constexpr AVColorSpace kOutputColorSpace = AVCOL_SPC_SMPTE170M;
inline constexpr AVColorPrimaries kOutputPrimaries = AVCOL_PRI_SMPTE170M;
inline constexpr AVColorTransferCharacteristic kOutputTransfer = AVCOL_TRC_SMPTE170M;
inline constexpr AVColorRange kOutputRange = AVCOL_RANGE_MPEG;
inline constexpr AVPixelFormat kOutputPixelFormat = AV_PIX_FMT_YUV420P;

} // namespace loopconv
