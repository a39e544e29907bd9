/*
 * Decodes one frame's LZW data from the byte store into palette indices clipped to on-screen
 * bounds. An uninterlaced frame whose bounds match its rectangle decodes straight into the frame's
 * buffer. Any other frame decodes into a scratch buffer, and PlaceRows then maps and clips its
 * rows. On damage, the count of decoded pixels becomes a per-row count of what each bounds row
 * got.
 */
#include "gifpak/GifFrameCodes.h"

#include "gifpak/GifLzw.h"
#include "gifpak/GifSource.h"

#include <algorithm>
#include <cstring>

namespace loopconv {

namespace {

// The image row that the n-th row stored in an interlaced frame belongs to: the four passes
// hold every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
int InterlacedRow(int storedRow, int height) {
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        // A pass holds ceil((height - start) / step) rows. For example, height 10 gives 2, 1, 2
        // and 5 rows, so stored row 3 skips passes 0 and 1 and lands on image row 2.
        const int rowsInPass =
            height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (storedRow < rowsInPass)
            return kStart[pass] + storedRow * kStep[pass];
        storedRow -= rowsInPass;
    }
    return height; // past the frame: never copied
}

int ImageRow(const TGIFFrameCodes& codes, int storedRow) {
    return codes.Top + (codes.Interlace ? InterlacedRow(storedRow, codes.Height) : storedRow);
}

// Clipping or interlacing moves rows to other places, so either one needs the scratch buffer.
bool DecodesInPlace(const TGIFFrameCodes& codes, const TRect& bounds) {
    return !codes.Interlace && bounds.Left == codes.Left && bounds.Top == codes.Top &&
           bounds.Width() == codes.Width && bounds.Height() == codes.Height;
}

// Copies the stored rows that fall inside bounds, and counts what each of them got.
void PlaceRows(const TGIFFrameCodes& codes, const TRect& bounds, const uint8_t* stored,
               size_t decoded, TGIFDecodedFrame& frame) {
    const int width = bounds.Width();
    const int skip = bounds.Left - codes.Left;
    for (int storedRow = 0; storedRow < codes.Height; ++storedRow) {
        const int y = ImageRow(codes, storedRow);
        if (y < bounds.Top || y >= bounds.Bottom)
            continue;
        // Pixels are decoded in storage order, so this row got decoded minus its start, clamped to
        // 0..width, less the clipped left columns. For example, width 10 and 25 decoded gives
        // stored row 2 five pixels.
        const int64_t rowStart = int64_t{storedRow} * codes.Width;
        const int64_t inRow = std::clamp<int64_t>(int64_t(decoded) - rowStart, 0, codes.Width);
        const int kept = static_cast<int>(std::clamp<int64_t>(inRow - skip, 0, width));
        if (kept > 0)
            std::memcpy(frame.Indices.data() + static_cast<size_t>(y - bounds.Top) * width,
                        stored + rowStart + skip, static_cast<size_t>(kept));
        if (!frame.Whole())
            frame.RowPixels[static_cast<size_t>(y - bounds.Top)] = kept;
    }
}

} // namespace

void DecodeGIFFrame(const TGIFByteStore& store, const TGIFFrameCodes& codes, const TRect& bounds,
                    TGIFDecodedFrame& frame) {
    // Zero-filled first, so undecoded and clipped pixels read as index 0. An empty bounds returns
    // with Damage cleared, counting as whole.
    frame.Indices.assign(static_cast<size_t>(bounds.Width()) * bounds.Height(), 0);
    frame.Damage.clear();
    frame.RowPixels.clear();
    if (frame.Indices.empty())
        return;
    // The thread_local scratch buffers keep their capacity across frames decoded on one thread,
    // and separate threads never share them.
    thread_local std::vector<uint8_t> chain, stored;
    chain.resize(static_cast<size_t>(codes.Size));
    const size_t pixels = static_cast<size_t>(codes.Width) * codes.Height;
    const bool inPlace = DecodesInPlace(codes, bounds);
    if (!inPlace)
        stored.resize(pixels);
    uint8_t* out = inPlace ? frame.Indices.data() : stored.data();
    TGIFLzwResult result;
    if (store.ReadAt(codes.Offset, chain.data(), chain.size()))
        result = DecodeGIFLzw(chain.data(), chain.size(), out, pixels);
    else
        result.Damage = "the file can no longer be read";
    frame.Damage = result.Damage;
    if (!frame.Whole())
        frame.RowPixels.assign(static_cast<size_t>(bounds.Height()), 0);
    if (inPlace && !frame.Whole())
        for (int y = 0; y < bounds.Height(); ++y)
            frame.RowPixels[static_cast<size_t>(y)] = static_cast<int>(std::clamp<int64_t>(
                int64_t(result.Pixels) - int64_t{y} * codes.Width, 0, codes.Width));
    if (!inPlace)
        PlaceRows(codes, bounds, stored.data(), result.Pixels, frame);
}

} // namespace loopconv
