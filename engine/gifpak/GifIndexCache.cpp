#include "gifpak/GifIndexCache.h"

#include "util/EngineError.h"

#include <algorithm>
#include <string>

namespace loopconv {

const uint8_t* TGIFIndexCache::Get(int frameIndex, const TGIFFrameCodes& codes,
                                   const TRect& bounds) {
    std::lock_guard lock(FLock);
    auto entry = Find(frameIndex);
    if (entry == FEntries.end())
        entry = Decode(frameIndex, codes, bounds);
    std::rotate(FEntries.begin(), entry, entry + 1);
    return FEntries.front().Indices.data();
}

std::vector<TGIFIndexCache::TEntry>::iterator TGIFIndexCache::Find(int frameIndex) {
    return std::find_if(FEntries.begin(), FEntries.end(),
                        [frameIndex](const TEntry& e) { return e.FrameIndex == frameIndex; });
}

// Reuses the least recently used entry's buffer once the cache is full.
std::vector<TGIFIndexCache::TEntry>::iterator
TGIFIndexCache::Decode(int frameIndex, const TGIFFrameCodes& codes, const TRect& bounds) {
    if (FEntries.size() < Capacity)
        FEntries.emplace_back();
    TEntry& entry = FEntries.back();
    entry.FrameIndex = -1; // a failed decode leaves no entry behind
    // The load decoded these codes once already; failing now means memory ran out or the codes
    // were changed, never damage in the file.
    if (const auto failure = DecodeGIFFrameCodes(codes, bounds, entry.Indices))
        throw EConvertError("GIF frame " + std::to_string(frameIndex + 1) +
                            " cannot be decoded again: " + *failure);
    entry.FrameIndex = frameIndex;
    return FEntries.end() - 1;
}

} // namespace loopconv
