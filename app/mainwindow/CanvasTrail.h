#pragma once

#include "loopconv/Bitmap.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace loopconv {

// The last few composed frames of the preview, so that stepping back over frames just shown,
// or showing the last frame when a pass ends, takes no composing. A frame's picture is shared
// with whoever shows it and never changed once kept.
class TCanvasTrail {
public:
    void SetCapacity(size_t capacity);
    size_t Capacity() const { return FCapacity; }
    void Clear() { FEntries.clear(); }

    // The kept picture of frame n, or none.
    std::shared_ptr<const TBitmap> Find(int frame) const;
    // Keeps a copy of canvas as frame n's picture, in place of the oldest when full.
    std::shared_ptr<const TBitmap> Put(int frame, const TBitmap& canvas);

private:
    struct TEntry {
        int Frame = -1;
        std::shared_ptr<TBitmap> Picture;
    };

    size_t FCapacity = 0;
    std::vector<TEntry> FEntries; // oldest first
};

} // namespace loopconv
