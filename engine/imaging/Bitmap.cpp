/*
 * Provides the pixel operations of 32-bit BGRA bitmaps and byte masks: sizing, filling, masked
 * copying, mask combining and flattening alpha. Each rectangle operation first clips its target
 * with ClipRect to the destination's area and does nothing when the clip is empty, so callers may
 * pass rectangles that lie partly or wholly outside it.
 */
#include "loopconv/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace loopconv {

namespace {

// The part of rect that lies inside a width x height area.
TRect ClipRect(TRect rect, int width, int height) {
    // The result can have a negative width or height when rect misses the area; callers test for
    // that.
    rect.Left = std::max(rect.Left, 0);
    rect.Top = std::max(rect.Top, 0);
    rect.Right = std::min(rect.Right, width);
    rect.Bottom = std::min(rect.Bottom, height);
    return rect;
}

} // namespace

void TBitmap::SetSize(int width, int height) {
    // Negative sizes become 0, giving an empty bitmap.
    FWidth = std::max(width, 0);
    FHeight = std::max(height, 0);
    FPixels.assign(static_cast<size_t>(FWidth) * FHeight * 4, 0);
    Fill(0);
}

uint32_t TBitmap::PixelBGRA(int x, int y) const {
    uint32_t value;
    std::memcpy(&value, ScanLine(y) + x * 4, 4);
    return value;
}

TColor TBitmap::PixelColor(int x, int y) const {
    const uint8_t* p = ScanLine(y) + x * 4;
    // Memory holds B,G,R,A, so red (p[2]) goes to the low byte of the TColor.
    return static_cast<TColor>(p[2]) | (static_cast<TColor>(p[1]) << 8) |
           (static_cast<TColor>(p[0]) << 16);
}

void TBitmap::Fill(TColor color) {
    FillRect({0, 0, FWidth, FHeight}, color);
}

void TBitmap::FillRect(const TRect& rect, TColor color) {
    const TRect clip = ClipRect(rect, FWidth, FHeight);
    if (clip.Width() <= 0 || clip.Height() <= 0)
        return;
    uint8_t pixel[4];
    ColorToBGRA(color, pixel);
    uint32_t value;
    // The colour is converted once to a 32-bit word, and each clipped row is filled with that
    // word.
    std::memcpy(&value, pixel, 4);
    for (int y = clip.Top; y < clip.Bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(ScanLine(y)) + clip.Left;
        std::fill(row, row + clip.Width(), value);
    }
}

void TMask::SetSize(int width, int height, uint8_t value) {
    FWidth = std::max(width, 0);
    FHeight = std::max(height, 0);
    FBits.assign(static_cast<size_t>(FWidth) * FHeight, value);
}

void TMask::Fill(uint8_t value) {
    std::fill(FBits.begin(), FBits.end(), value);
}

void TMask::FillRect(const TRect& rect, uint8_t value) {
    const TRect clip = ClipRect(rect, FWidth, FHeight);
    if (clip.Width() <= 0 || clip.Height() <= 0)
        return;
    for (int y = clip.Top; y < clip.Bottom; ++y)
        std::memset(ScanLine(y) + clip.Left, value, clip.Width());
}

void TMask::AndCombine(const TMask& src, int left, int top) {
    const TRect clip =
        ClipRect({left, top, left + src.Width(), top + src.Height()}, FWidth, FHeight);
    for (int y = clip.Top; y < clip.Bottom; ++y) {
        uint8_t* dst = ScanLine(y);
        // Source rows and columns are destination coordinates minus the offset; e.g. left -3 puts
        // destination x 0 on source x 3.
        const uint8_t* from = src.ScanLine(y - top);
        for (int x = clip.Left; x < clip.Right; ++x)
            dst[x] &= from[x - left];
    }
}

void CopyBitmap(TBitmap& dst, int left, int top, const TBitmap& src, const TMask* srcMask) {
    const TRect clip =
        ClipRect({left, top, left + src.Width(), top + src.Height()}, dst.Width(), dst.Height());
    if (clip.Width() <= 0 || clip.Height() <= 0)
        return;
    for (int y = clip.Top; y < clip.Bottom; ++y) {
        auto* to = reinterpret_cast<uint32_t*>(dst.ScanLine(y));
        const auto* from = reinterpret_cast<const uint32_t*>(src.ScanLine(y - top));
        if (!srcMask) {
            std::memcpy(to + clip.Left, from + (clip.Left - left), clip.Width() * 4);
            continue;
        }
        const uint8_t* transparent = srcMask->ScanLine(y - top);
        for (int x = clip.Left; x < clip.Right; ++x)
            if (!transparent[x - left])
                to[x] = from[x - left];
    }
}

void FlattenOverBlack(TBitmap& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* pixel = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x, pixel += 4) {
            const unsigned alpha = pixel[3];
            if (alpha == 255)
                continue;
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = static_cast<uint8_t>((pixel[channel] * alpha + 127) / 255);
            pixel[3] = 255;
        }
    }
}

} // namespace loopconv
