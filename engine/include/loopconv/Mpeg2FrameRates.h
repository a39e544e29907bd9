#pragma once

#include "loopconv/Export.h"

#include <string>

namespace loopconv {

// The whole rates of the MPEG-2 standard's frame-rate table as the settings offer them:
// "24;25;30;50;60".
LOOPCONV_API const std::string& Mpeg2WholeFPSList();

// The one frame rate a video format (TVideoFormat ordinal) allows: 25 for MPEG-2 PAL, 30 for
// MPEG-2 NTSC; 0 when the rate is free.
LOOPCONV_API int FixedFrameRate(int videoFormat);

} // namespace loopconv
