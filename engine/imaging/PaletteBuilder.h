#pragma once

#include "loopconv/Bitmap.h"

#include <array>
#include <cstdint>
#include <vector>

namespace loopconv {

// Where the alpha of a written pixel comes from.
enum TAlphaSource { asNone, asMask, asBitmap };

// A picture as the B,G,R,A values a PNG of it holds: alpha 255 (asNone), 0 where the mask
// is 1 and 255 elsewhere (asMask), or the bitmap's own (asBitmap).
struct TPixelSource {
    const TBitmap* Bitmap;
    const TMask* Mask;
    TAlphaSource Alpha;
};

// The colours of a picture that has at most 256 of them, for an indexed PNG. Every fully
// transparent pixel shares one entry, transparent black: its colour shows nowhere, and
// pictures whose hidden pixels keep varied colours still fit.
class TPaletteBuilder {
public:
    static constexpr int kMaxColors = 256;

    // Scans the picture; false as soon as a 257th colour appears, which leaves the palette
    // unusable.
    bool Build(const TPixelSource& source);
    int Size() const { return FSize; }
    // 0xAARRGGBB values; the entries with alpha below 255 come first, so tRNS stays short.
    const uint32_t* Colors() const { return FColors.data(); }
    int TranslucentCount() const { return FTranslucentCount; }
    // Row y of the picture that Build accepted as palette indices, one byte per pixel.
    void MapRow(const TPixelSource& source, int y, uint8_t* indices);

private:
    static constexpr int kSlots = 2 * kMaxColors; // at most half full: short probes
    static constexpr int16_t kEmpty = -1;

    const uint32_t* KeysOfRow(const TPixelSource& source, int y);
    int FindSlot(uint32_t key) const;
    bool Add(uint32_t key);
    void PutTranslucentFirst();

    std::array<uint32_t, kSlots> FSlotKeys{};
    std::array<int16_t, kSlots> FSlotIndices{};
    std::array<uint32_t, kMaxColors> FColors{};
    int FSize = 0;
    int FTranslucentCount = 0;
    std::vector<uint32_t> FRowKeys; // one row, reused
};

} // namespace loopconv
