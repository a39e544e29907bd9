#pragma once

#include <gif_lib.h>

#include <memory>

namespace loopconv {

class TGIFSource;

struct TGifFileCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using TGifFilePtr = std::unique_ptr<GifFileType, TGifFileCloser>;

// A giflib reading handle that pulls its bytes from source, which must outlive it. Null on
// failure, with giflib's error code in error. A handle may be used by one thread at a time;
// separate handles may decode on separate threads.
TGifFilePtr OpenGIFSource(TGIFSource& source, int& error);

} // namespace loopconv
