#pragma once

#include "imaging/Bitmap.h"

#include <string>

namespace loopconv {

// What adding a task needs to know of a source file.
struct TSourceProbe {
    int Width = 0;
    int Height = 0;
    TColor BackgroundColor = 0; // the GIF's; 0 for still images
    int FrameCount = 0;         // frames that are ever shown; 1 for still images
};

// Reads a GIF's screen and frames without decoding any pixels (cheap even for a long GIF),
// or a still image's size. Throws EConvertError naming the file when it cannot be read.
TSourceProbe ProbeGifSource(const std::string& fileName);
TSourceProbe ProbeStillImageSource(const std::string& fileName);

} // namespace loopconv
