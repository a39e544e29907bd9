/*
 * Keeps a bounded list of composed preview frames, oldest first, each tagged with its frame
 * number. Put reuses the oldest entry's bitmap when the list is full, but only when nothing
 * outside the trail still holds that bitmap. Find searches the list from the oldest entry on.
 */
#include "mainwindow/CanvasTrail.h"

#include <algorithm>

namespace loopconv {

// Shrinking the capacity drops the oldest entries; for example 5 entries with capacity 3 lose the
// first 2. Capacity 0 empties the list.
void TCanvasTrail::SetCapacity(size_t capacity) {
    FCapacity = capacity;
    if (FEntries.size() > FCapacity)
        FEntries.erase(FEntries.begin(), FEntries.end() - static_cast<long>(FCapacity));
}

// The search runs from the oldest entry, so if a frame was put more than once, the oldest copy is
// returned.
std::shared_ptr<const TBitmap> TCanvasTrail::Find(int frame) const {
    const auto entry = std::find_if(FEntries.begin(), FEntries.end(),
                                    [frame](const TEntry& e) { return e.Frame == frame; });
    return entry != FEntries.end() ? entry->Picture : nullptr;
}

std::shared_ptr<const TBitmap> TCanvasTrail::Put(int frame, const TBitmap& canvas) {
    // With capacity 0 nothing is kept, and the caller gets a fresh copy that it alone holds.
    if (FCapacity == 0)
        return std::make_shared<TBitmap>(canvas);
    TEntry entry{frame, nullptr};
    if (FEntries.size() == FCapacity) {
        // The oldest entry gives up its bitmap before it is erased, so that bitmap can be reused
        // instead of allocating a new one.
        entry.Picture = std::move(FEntries.front().Picture);
        FEntries.erase(FEntries.begin());
    }
    // A picture still shown elsewhere stays as it is; only an unshared one is written over.
    if (entry.Picture && entry.Picture.use_count() == 1)
        *entry.Picture = canvas;
    else
        entry.Picture = std::make_shared<TBitmap>(canvas);
    // The new entry goes at the back, which keeps the list ordered oldest first; below capacity
    // this adds a fresh copy.
    FEntries.push_back(entry);
    return FEntries.back().Picture;
}

} // namespace loopconv
