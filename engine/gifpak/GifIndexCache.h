#pragma once

#include "gifpak/GifFrameCodes.h"
#include "imaging/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace loopconv {

// The palette indices of the last few frames used of one image whose frames keep their LZW
// codes, so that a frame drawn and then turned into a bitmap and a mask is decoded once.
// Holds at most Capacity frames, whatever the image's length.
class TGIFIndexCache {
public:
    static constexpr size_t Capacity = 3;

    // The indices of frameIndex (decoded from codes within bounds on a miss). The pointer stays
    // valid until the next Get; the lock only keeps the cache whole, callers use an image from
    // one thread at a time. Throws EConvertError when the codes no longer decode.
    const uint8_t* Get(int frameIndex, const TGIFFrameCodes& codes, const TRect& bounds);

private:
    struct TEntry {
        int FrameIndex = -1;
        std::vector<uint8_t> Indices;
    };

    std::vector<TEntry>::iterator Find(int frameIndex);
    std::vector<TEntry>::iterator Decode(int frameIndex, const TGIFFrameCodes& codes,
                                         const TRect& bounds);

    std::mutex FLock;
    std::vector<TEntry> FEntries; // most recently used first
};

} // namespace loopconv
