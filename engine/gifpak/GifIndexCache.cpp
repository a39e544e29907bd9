/*
 * Keeps up to Capacity decoded frames in most-recently-used order under one mutex. On a miss, Get
 * decodes into the last slot, the least recently used, and then rotates the entry to the front.
 * Damage reaches the handler at most once per frame.
 */
#include "gifpak/GifIndexCache.h"

#include <algorithm>

namespace loopconv {

void TGIFIndexCache::SetDamageHandler(TDamageHandler handler) {
    std::lock_guard lock(FLock);
    FOnDamage = std::move(handler);
}

const TGIFDecodedFrame& TGIFIndexCache::Get(int frameIndex, const TGIFFrameCodes& codes,
                                            const TRect& bounds) {
    std::lock_guard lock(FLock);
    auto entry = Find(frameIndex);
    if (entry == FEntries.end())
        entry = Decode(frameIndex, codes, bounds);
    // Rotating moves the entry to the front and shifts the entries before it back one place, so
    // the vector's end is always the least recently used.
    std::rotate(FEntries.begin(), entry, entry + 1);
    return FEntries.front().Frame;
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
    entry.FrameIndex = -1; // a failed allocation leaves no entry behind
    DecodeGIFFrame(*FStore, codes, bounds, entry.Frame);
    entry.FrameIndex = frameIndex;
    if (!entry.Frame.Whole())
        ReportDamage(frameIndex, entry.Frame.Damage);
    return FEntries.end() - 1;
}

void TGIFIndexCache::ReportDamage(int frameIndex, const std::string& reason) {
    const auto index = static_cast<size_t>(frameIndex);
    // Indices beyond the frame count given at construction are never reported.
    if (index >= FReported.size() || FReported[index])
        return;
    FReported[index] = true;
    if (FOnDamage)
        FOnDamage(frameIndex, reason);
}

} // namespace loopconv
