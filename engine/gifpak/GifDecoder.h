#pragma once

#include "gifpak/GifIndexCache.h"
#include "gifpak/GifLimits.h"
#include "gifpak/GifSubImage.h"
#include "imaging/Bitmap.h"

#include <memory>
#include <string>
#include <vector>

namespace loopconv {

class TGIFByteStore;

// Everything a GIF file holds that the engine uses.
struct TGIFContents {
    int Width = 0;
    int Height = 0;
    TColor BackgroundColor = 0;
    std::vector<TGIFSubImage> Frames;
    std::shared_ptr<TGIFIndexCache> Cache; // decodes the frames' pixels from the store on use
    // Why the walk stopped before the trailer, keeping the frames read so far; empty when the
    // whole file was read.
    std::string Warning;
};

// Walks the file's blocks once, record by record, without decompressing any pixels: the
// screen, the colour tables, and every frame's rectangle, timing, disposal, transparency and
// where its LZW data lies. A file cut or damaged between frames yields the frames whose data
// is complete. Throws EConvertError naming fileName when no frame can be read, the logical
// screen is empty, or a declared size exceeds the budget. The store must stay as it is while
// the frames are used.
TGIFContents DecodeGIF(std::shared_ptr<const TGIFByteStore> store, const std::string& fileName,
                       const TGIFPixelBudget& budget);

} // namespace loopconv
