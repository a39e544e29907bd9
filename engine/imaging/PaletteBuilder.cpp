/*
 * Collects a bitmap's distinct colours into a palette of at most kMaxColors entries, then maps
 * each pixel to its entry. Each pixel becomes a 32-bit key: opaque pixels get their top byte
 * forced to 0xFF, and fully transparent or masked pixels all become key 0. An open-addressing hash
 * table links keys to palette positions. Build must succeed on a source before MapRow is called on
 * it.
 */
#include "imaging/PaletteBuilder.h"

#include <algorithm>
#include <cstring>

namespace loopconv {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

inline uint32_t LoadPixel(const uint8_t* pixel) {
    uint32_t value;
    std::memcpy(&value, pixel, 4);
    return value;
}

void OpaqueKeys(const uint8_t* row, uint32_t* keys, int width) {
    for (int x = 0; x < width; ++x)
        keys[x] = LoadPixel(row + x * 4) | kOpaque;
}

void MaskedKeys(const uint8_t* row, const uint8_t* mask, uint32_t* keys, int width) {
    for (int x = 0; x < width; ++x)
        keys[x] = mask[x] ? 0u : LoadPixel(row + x * 4) | kOpaque;
}

void OwnAlphaKeys(const uint8_t* row, uint32_t* keys, int width) {
    for (int x = 0; x < width; ++x) {
        const uint32_t pixel = LoadPixel(row + x * 4);
        // A pixel keeps its own top byte unless that byte is zero, and every such pixel shares key
        // 0.
        keys[x] = (pixel & kOpaque) ? pixel : 0u;
    }
}

} // namespace

const uint32_t* TPaletteBuilder::KeysOfRow(const TPixelSource& source, int y) {
    const int width = source.Bitmap->Width();
    // One buffer is reused for every row, and the returned pointer holds only until the next call.
    FRowKeys.resize(static_cast<size_t>(width));
    const uint8_t* row = source.Bitmap->ScanLine(y);
    switch (source.Alpha) {
    case asNone:
        OpaqueKeys(row, FRowKeys.data(), width);
        break;
    case asMask:
        MaskedKeys(row, source.Mask->ScanLine(y), FRowKeys.data(), width);
        break;
    case asBitmap:
        OwnAlphaKeys(row, FRowKeys.data(), width);
        break;
    }
    return FRowKeys.data();
}

int TPaletteBuilder::FindSlot(uint32_t key) const {
    int slot = static_cast<int>((key * 0x9E3779B1u) >> 23); // Fibonacci hash to 9 bits
    // Linear probing wraps by masking with kSlots - 1. The loop ends only at the key or at an
    // empty slot, so the table must never fill.
    while (FSlotIndices[slot] != kEmpty && FSlotKeys[slot] != key)
        slot = (slot + 1) & (kSlots - 1);
    return slot;
}

bool TPaletteBuilder::Add(uint32_t key) {
    const int slot = FindSlot(key);
    if (FSlotIndices[slot] != kEmpty)
        return true;
    // A new colour past kMaxColors fails the whole build, while colours already present still
    // succeed.
    if (FSize == kMaxColors)
        return false;
    FSlotKeys[slot] = key;
    FSlotIndices[slot] = static_cast<int16_t>(FSize);
    FColors[FSize++] = key;
    return true;
}

void TPaletteBuilder::PutTranslucentFirst() {
    const auto end = FColors.begin() + FSize;
    const auto opaque =
        std::stable_partition(FColors.begin(), end, [](uint32_t color) { return color < kOpaque; });
    FTranslucentCount = static_cast<int>(opaque - FColors.begin());
    for (int i = 0; i < FSize; ++i)
        FSlotIndices[FindSlot(FColors[i])] = static_cast<int16_t>(i);
}

bool TPaletteBuilder::Build(const TPixelSource& source) {
    FSlotIndices.fill(kEmpty);
    FSize = 0;
    FTranslucentCount = 0;
    const int width = source.Bitmap->Width();
    bool any = false;
    uint32_t last = 0;
    for (int y = 0; y < source.Bitmap->Height(); ++y) {
        const uint32_t* keys = KeysOfRow(source, y);
        for (int x = 0; x < width; ++x) {
            // Runs of one colour are the rule in GIF frames: the table is asked once per run.
            if (any && keys[x] == last)
                continue;
            if (!Add(keys[x]))
                return false;
            last = keys[x];
            any = true;
        }
    }
    PutTranslucentFirst();
    return true;
}

void TPaletteBuilder::MapRow(const TPixelSource& source, int y, uint8_t* indices) {
    const uint32_t* keys = KeysOfRow(source, y);
    // Every key must already be in the table from Build, and the row must be at least one pixel
    // wide.
    uint32_t last = keys[0];
    uint8_t index = static_cast<uint8_t>(FSlotIndices[FindSlot(last)]);
    for (int x = 0; x < source.Bitmap->Width(); ++x) {
        if (keys[x] != last) {
            last = keys[x];
            index = static_cast<uint8_t>(FSlotIndices[FindSlot(last)]);
        }
        indices[x] = index;
    }
}

} // namespace loopconv
