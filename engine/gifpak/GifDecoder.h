#pragma once

#include "gifpak/GifLimits.h"
#include "gifpak/GifSubImage.h"
#include "imaging/Bitmap.h"

#include <string>
#include <vector>

namespace loopconv {

class TGIFSource;

// Everything a GIF file holds that the engine uses.
struct TGIFContents {
    int Width = 0;
    int Height = 0;
    TColor BackgroundColor = 0;
    std::vector<TGIFSubImage> Frames;
    // Why decoding stopped before the trailer, keeping the frames read so far; empty when the
    // whole file decoded.
    std::string Warning;
};

// Decodes record by record, so that a file damaged after its first frame still yields the
// frames before the damage; the frames' pixel data is decoded on up to GIFDecodeThreadCount()
// threads with the same outcome. Throws EConvertError naming fileName when no frame can be read,
// the logical screen is empty, or a size exceeds the budget.
TGIFContents DecodeGIF(TGIFSource& source, const std::string& fileName,
                       const TGIFPixelBudget& budget);

} // namespace loopconv
