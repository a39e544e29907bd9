/*
 * Writes a bitmap as an uncompressed 24-bit BMP. The output is a 14-byte file header and a 40-byte
 * info header, followed by the rows from bottom to top. Each pixel keeps the first three of its
 * four bytes, and each row is padded to a multiple of four bytes.
 */
#include "imaging/BmpEncoder.h"

#include "imaging/ByteOrder.h"
#include "loopconv/EngineError.h"

#include <cstring>
#include <limits>

namespace loopconv {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

void PutHeaders(uint8_t* out, const TBitmap& bitmap, size_t imageSize) {
    const size_t fileSize = kFileHeaderSize + kInfoHeaderSize + imageSize;
    out[0] = 'B';
    out[1] = 'M';
    PutLE32(out + 2, static_cast<uint32_t>(fileSize));
    // The pixel data starts right after both headers, at byte 54.
    PutLE32(out + 10, kFileHeaderSize + kInfoHeaderSize);
    uint8_t* info = out + kFileHeaderSize;
    PutLE32(info, kInfoHeaderSize);
    PutLE32(info + 4, static_cast<uint32_t>(bitmap.Width()));
    PutLE32(info + 8, static_cast<uint32_t>(bitmap.Height())); // positive: bottom-up
    PutLE16(info + 12, 1);                                     // planes
    PutLE16(info + 14, 24);                                    // bits per pixel
    PutLE32(info + 20, static_cast<uint32_t>(imageSize));      // BI_RGB, zero fields stay
}

} // namespace

std::vector<uint8_t> EncodeBmp(const TBitmap& bitmap) {
    if (bitmap.Empty())
        throw EConvertError("Cannot write an empty picture as BMP");
    // Rounds three bytes a pixel up to a multiple of four; width 5 gives 15 + 3 = 18, which the
    // mask turns into 16.
    const size_t stride = (static_cast<size_t>(bitmap.Width()) * 3 + 3) & ~size_t{3};
    const size_t imageSize = stride * bitmap.Height();
    // Keeps the whole file size within the 32-bit size field written at offset 2.
    if (imageSize > std::numeric_limits<uint32_t>::max() - kFileHeaderSize - kInfoHeaderSize)
        throw EConvertError("The picture is too large for a BMP file");

    // The buffer is zero-filled, so row padding and the header fields left unwritten are zero.
    std::vector<uint8_t> out(kFileHeaderSize + kInfoHeaderSize + imageSize, 0);
    PutHeaders(out.data(), bitmap, imageSize);
    uint8_t* pixels = out.data() + kFileHeaderSize + kInfoHeaderSize;
    for (int y = 0; y < bitmap.Height(); ++y) {
        // The first row stored is the bitmap's last one.
        const uint8_t* from = bitmap.ScanLine(bitmap.Height() - 1 - y);
        uint8_t* to = pixels + stride * y;
        for (int x = 0; x < bitmap.Width(); ++x, from += 4, to += 3)
            std::memcpy(to, from, 3);
    }
    return out;
}

} // namespace loopconv
