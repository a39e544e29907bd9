/*
 * Opens a giflib reading handle whose input callback forwards each read to the TGIFSource kept in
 * the handle's UserData.
 */
#include "gifpak/GifHandle.h"

#include "gifpak/GifSource.h"

namespace loopconv {

namespace {

int ReadFromSource(GifFileType* gif, GifByteType* buffer, int size) {
    // A non-positive request reads nothing.
    if (size <= 0)
        return 0;
    auto* source = static_cast<TGIFSource*>(gif->UserData);
    return static_cast<int>(source->Read(buffer, static_cast<size_t>(size)));
}

} // namespace

TGifFilePtr OpenGIFSource(TGIFSource& source, int& error) {
    error = 0;
    return TGifFilePtr(DGifOpen(&source, ReadFromSource, &error));
}

} // namespace loopconv
