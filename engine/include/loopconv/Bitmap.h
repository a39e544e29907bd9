#pragma once

#include "loopconv/Export.h"
#include <cstddef>
#include <cstdint>
#include <vector>

namespace loopconv {

// Colours are 0x00BBGGRR values, as the settings records carry them.
using TColor = uint32_t;

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0; // exclusive
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

// A 32-bit picture in memory order B,G,R,A, rows top-down without padding.
// The "24-bit" pictures of the engine are these with the alpha byte ignored (kept at 255).
class LOOPCONV_API TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height) { SetSize(width, height); }

    void SetSize(int width, int height); // contents become opaque black
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Stride() const { return FWidth * 4; }
    bool Empty() const { return FWidth <= 0 || FHeight <= 0; }

    uint8_t* Bits() { return FPixels.data(); }
    const uint8_t* Bits() const { return FPixels.data(); }
    uint8_t* ScanLine(int y) { return FPixels.data() + static_cast<size_t>(y) * Stride(); }
    const uint8_t* ScanLine(int y) const {
        return FPixels.data() + static_cast<size_t>(y) * Stride();
    }
    uint32_t PixelBGRA(int x, int y) const; // 0xAARRGGBB as read little-endian
    TColor PixelColor(int x, int y) const;  // 0x00BBGGRR

    void Fill(TColor color);
    void FillRect(const TRect& rect, TColor color); // clipped to the bitmap

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<uint8_t> FPixels;
};

// One byte per pixel: 1 = transparent, 0 = opaque.
class LOOPCONV_API TMask {
public:
    TMask() = default;
    TMask(int width, int height, uint8_t value = 1) { SetSize(width, height, value); }

    void SetSize(int width, int height, uint8_t value);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
    uint8_t* ScanLine(int y) { return FBits.data() + static_cast<size_t>(y) * FWidth; }
    const uint8_t* ScanLine(int y) const { return FBits.data() + static_cast<size_t>(y) * FWidth; }
    uint8_t At(int x, int y) const { return FBits[static_cast<size_t>(y) * FWidth + x]; }

    void Fill(uint8_t value);
    void FillRect(const TRect& rect, uint8_t value); // clipped
    // Bitwise AND of src into this mask at (left, top), clipped: a pixel stays transparent
    // only where both were transparent.
    void AndCombine(const TMask& src, int left, int top);

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<uint8_t> FBits;
};

// Copies src onto dst at (left, top), clipped; with a mask only where the mask is 0 (opaque).
LOOPCONV_API void CopyBitmap(TBitmap& dst, int left, int top, const TBitmap& src,
                             const TMask* srcMask);

// Composites a picture with straight alpha over black and makes it opaque (frames of still
// sources with transparency become video frames this way).
LOOPCONV_API void FlattenOverBlack(TBitmap& bitmap);

// Byte offsets of a TColor's channels inside a B,G,R,A pixel.
inline void ColorToBGRA(TColor color, uint8_t* pixel) {
    pixel[0] = static_cast<uint8_t>(color >> 16);
    pixel[1] = static_cast<uint8_t>(color >> 8);
    pixel[2] = static_cast<uint8_t>(color);
    pixel[3] = 255;
}

} // namespace loopconv
