#pragma once

#include "gifpak/GifFrameCodes.h"
#include "gifpak/GifSource.h"
#include "imaging/Bitmap.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace loopconv {

// Decodes the frames of one image from its file when they are used, and keeps the last few:
// a frame drawn and then turned into a bitmap and a mask is decoded once, and the image never
// holds more than Capacity frames' indices, whatever its length.
class TGIFIndexCache {
public:
    static constexpr size_t Capacity = 3;

    // Called once per frame, the first time its data turns out damaged.
    using TDamageHandler = std::function<void(int frameIndex, const std::string& reason)>;

    TGIFIndexCache(std::shared_ptr<const TGIFByteStore> store, size_t frameCount)
        : FStore(std::move(store)), FReported(frameCount, false) {}

    void SetDamageHandler(TDamageHandler handler);

    // frameIndex decoded (from codes within bounds on a miss). The reference stays valid until
    // the next Get; the lock only keeps the cache whole, callers use an image from one thread
    // at a time.
    const TGIFDecodedFrame& Get(int frameIndex, const TGIFFrameCodes& codes, const TRect& bounds);

private:
    struct TEntry {
        int FrameIndex = -1;
        TGIFDecodedFrame Frame;
    };

    std::vector<TEntry>::iterator Find(int frameIndex);
    std::vector<TEntry>::iterator Decode(int frameIndex, const TGIFFrameCodes& codes,
                                         const TRect& bounds);
    void ReportDamage(int frameIndex, const std::string& reason);

    std::shared_ptr<const TGIFByteStore> FStore;
    std::mutex FLock;
    std::vector<TEntry> FEntries; // most recently used first
    std::vector<bool> FReported;
    TDamageHandler FOnDamage;
};

} // namespace loopconv
