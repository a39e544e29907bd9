/*
 * Decodes BMP files stored as plain rows, in BI_RGB and bit-field formats, into 32-bit BGRA
 * bitmaps. ReadBmpInfo parses the file and info headers. ReadPixelFormat checks the depth and
 * compression, then loads either a palette (1 to 8 bits) or channel masks (16 and 32 bits).
 * DecodeBmp converts each row with DecodeRow after checking that all rows fit in the data. Sizes
 * are checked against the data before each part is read, and failures throw EConvertError.
 */
#include "imaging/BmpDecoder.h"

#include "imaging/ByteOrder.h"
#include "loopconv/EngineError.h"

#include <array>
#include <bit>
#include <string>

namespace loopconv {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

// Header fields as read: Height is made positive, and TopDown keeps its sign.
struct TBmpInfo {
    int64_t Width = 0;
    int64_t Height = 0;
    bool TopDown = false;
    int Bits = 0;
    uint32_t Compression = kBiRgb;
    uint32_t InfoSize = 0;
    uint32_t ColorsUsed = 0;
    uint32_t PixelOffset = 0;
};

// One colour channel of a bit-field pixel.
struct TBmpChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;
};

// How the bytes of one row become B,G,R,A pixels.
struct TBmpPixelFormat {
    int Bits = 0;
    std::array<uint32_t, 256> Palette{}; // B,G,R,A as read little-endian
    int PaletteCount = 0;
    std::array<TBmpChannel, 4> Channels{}; // R, G, B, A
};

[[noreturn]] void ThrowTruncated() {
    throw EConvertError("the BMP file is truncated");
}

TBmpInfo ReadBmpInfo(const uint8_t* data, size_t size) {
    // The first 18 bytes hold the 14-byte file header and the info header's own size field.
    if (size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        throw EConvertError("not a BMP file");
    TBmpInfo info;
    info.PixelOffset = GetLE32(data + 10);
    info.InfoSize = GetLE32(data + kFileHeaderSize);
    const uint8_t* header = data + kFileHeaderSize;
    // The 12-byte core header stores unsigned 16-bit width and height and has no compression or
    // colour-count fields, so those keep their defaults.
    if (info.InfoSize == kCoreHeaderSize) {
        if (size < kFileHeaderSize + kCoreHeaderSize)
            ThrowTruncated();
        info.Width = GetLE16(header + 4);
        info.Height = GetLE16(header + 6);
        info.Bits = GetLE16(header + 10);
        return info;
    }
    if (info.InfoSize < kInfoHeaderSize || info.InfoSize > 1024)
        throw EConvertError("invalid BMP header");
    if (size < kFileHeaderSize + kInfoHeaderSize)
        ThrowTruncated();
    info.Width = static_cast<int32_t>(GetLE32(header + 4));
    const int64_t height = static_cast<int32_t>(GetLE32(header + 8));
    // A negative height marks rows stored top to bottom.
    info.TopDown = height < 0;
    info.Height = info.TopDown ? -height : height;
    info.Bits = GetLE16(header + 14);
    info.Compression = GetLE32(header + 16);
    info.ColorsUsed = GetLE32(header + 32);
    return info;
}

TBmpChannel MakeChannel(uint32_t mask) {
    TBmpChannel channel;
    if (mask == 0)
        return channel;
    channel.Mask = mask;
    channel.Shift = std::countr_zero(mask);
    channel.Max = mask >> channel.Shift;
    // Max must have the form 2^k - 1, meaning the mask's set bits are contiguous. 0x03E0 gives
    // Shift 5 and Max 0x1F, which passes, while 0x05 gives Max 5 and is rejected.
    if ((channel.Max & (channel.Max + 1)) != 0)
        throw EConvertError("unsupported BMP bit masks");
    return channel;
}

void ReadBitMasks(const uint8_t* data, size_t size, const TBmpInfo& info, TBmpPixelFormat& format) {
    std::array<uint32_t, 4> masks{};
    if (info.Compression == kBiRgb) {
        // Plain 16-bit pixels are 5-5-5 and plain 32-bit ones 8-8-8 with no alpha mask, so their
        // fourth byte is ignored and alpha becomes 255.
        masks = info.Bits == 16 ? std::array<uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                                : std::array<uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
    } else {
        // Masks follow a 40-byte header, or sit inside a longer one.
        const bool withAlpha = info.Compression == kBiAlphaBitfields || info.InfoSize >= 56;
        const size_t count = withAlpha ? 4 : 3;
        const size_t at = kFileHeaderSize + kInfoHeaderSize;
        if (size < at + count * 4)
            ThrowTruncated();
        for (size_t i = 0; i < count; ++i)
            masks[i] = GetLE32(data + at + i * 4);
    }
    for (size_t i = 0; i < masks.size(); ++i)
        format.Channels[i] = MakeChannel(masks[i]);
}

void ReadPalette(const uint8_t* data, size_t size, const TBmpInfo& info, TBmpPixelFormat& format) {
    // Bits here is 1, 4 or 8, giving at most 2, 16 or 256 entries; a ColorsUsed of 0 or above that
    // limit means the full count.
    const uint32_t maxCount = 1u << info.Bits;
    format.PaletteCount = static_cast<int>(
        info.ColorsUsed == 0 || info.ColorsUsed > maxCount ? maxCount : info.ColorsUsed);
    const size_t entrySize = info.InfoSize == kCoreHeaderSize ? 3 : 4;
    const size_t at = kFileHeaderSize + info.InfoSize;
    // Dividing the remaining size, rather than multiplying the count, keeps the check from
    // overflowing.
    if (size < at || (size - at) / entrySize < static_cast<size_t>(format.PaletteCount))
        ThrowTruncated();
    for (int i = 0; i < format.PaletteCount; ++i) {
        const uint8_t* entry = data + at + i * entrySize;
        // Entries are B,G,R in the file; as a little-endian word with 0xFF on top, they land as
        // opaque B,G,R,A bytes.
        format.Palette[i] = entry[0] | (entry[1] << 8) | (entry[2] << 16) | 0xFF000000u;
    }
}

TBmpPixelFormat ReadPixelFormat(const uint8_t* data, size_t size, const TBmpInfo& info) {
    TBmpPixelFormat format;
    format.Bits = info.Bits;
    const bool bitfields =
        info.Compression == kBiBitfields || info.Compression == kBiAlphaBitfields;
    const bool supported =
        (info.Compression == kBiRgb && (info.Bits == 1 || info.Bits == 4 || info.Bits == 8 ||
                                        info.Bits == 16 || info.Bits == 24 || info.Bits == 32)) ||
        (bitfields && (info.Bits == 16 || info.Bits == 32));
    if (!supported)
        throw EConvertError("unsupported BMP format (" + std::to_string(info.Bits) +
                            " bits, compression " + std::to_string(info.Compression) + ")");
    if (info.Bits <= 8)
        ReadPalette(data, size, info, format);
    else if (info.Bits != 24)
        ReadBitMasks(data, size, info, format);
    return format;
}

uint8_t ChannelValue(const TBmpChannel& channel, uint32_t pixel, uint8_t absent) {
    if (channel.Mask == 0)
        return absent;
    const uint64_t value = (pixel & channel.Mask) >> channel.Shift;
    // Scales a k-bit value to 0..255 with rounding; e.g. for 5 bits (Max 31), 16 gives (4080 + 15)
    // / 31 = 132 and 31 gives 255.
    return static_cast<uint8_t>((value * 255 + channel.Max / 2) / channel.Max);
}

void DecodeIndexedRow(const TBmpPixelFormat& format, const uint8_t* from, uint32_t* to, int width) {
    const int perByte = 8 / format.Bits;
    const uint32_t indexMask = (1u << format.Bits) - 1;
    for (int x = 0; x < width; ++x) {
        // Pixels are packed from the high bits: at 4 bits, x 0 uses shift 4 and x 1 uses shift 0,
        // both in byte 0.
        const int shift = 8 - format.Bits * (x % perByte + 1);
        const uint32_t index = (from[x / perByte] >> shift) & indexMask;
        to[x] = static_cast<int>(index) < format.PaletteCount ? format.Palette[index] : 0xFF000000u;
    }
}

void DecodeMaskedRow(const TBmpPixelFormat& format, const uint8_t* from, uint8_t* to, int width) {
    const int bytes = format.Bits / 8;
    for (int x = 0; x < width; ++x, from += bytes, to += 4) {
        const uint32_t pixel = bytes == 2 ? GetLE16(from) : GetLE32(from);
        // Channels are ordered R,G,B,A but the output bytes are B,G,R,A, so blue comes from
        // Channels[2]; a missing alpha mask gives 255.
        to[0] = ChannelValue(format.Channels[2], pixel, 0);
        to[1] = ChannelValue(format.Channels[1], pixel, 0);
        to[2] = ChannelValue(format.Channels[0], pixel, 0);
        to[3] = ChannelValue(format.Channels[3], pixel, 255);
    }
}

void DecodeRow(const TBmpPixelFormat& format, const uint8_t* from, uint8_t* to, int width) {
    if (format.Bits <= 8) {
        DecodeIndexedRow(format, from, reinterpret_cast<uint32_t*>(to), width);
    } else if (format.Bits == 24) {
        for (int x = 0; x < width; ++x, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 255;
        }
    } else {
        DecodeMaskedRow(format, from, to, width);
    }
}

} // namespace

TImageSize BmpImageSize(const uint8_t* data, size_t size) {
    const TBmpInfo info = ReadBmpInfo(data, size);
    // Only the header is read here, so an unsupported format is found only by DecodeBmp.
    CheckPixelBudget(info.Width, info.Height);
    return {static_cast<int>(info.Width), static_cast<int>(info.Height)};
}

TBitmap DecodeBmp(const uint8_t* data, size_t size) {
    const TBmpInfo info = ReadBmpInfo(data, size);
    CheckPixelBudget(info.Width, info.Height);
    const TBmpPixelFormat format = ReadPixelFormat(data, size, info);
    // Rows are padded to multiples of 4 bytes; e.g. width 3 at 24 bits is 72 bits, rounded up to
    // 96 bits, which is 12 bytes.
    const size_t stride = (static_cast<size_t>(info.Width) * info.Bits + 31) / 32 * 4;
    const size_t offset = info.PixelOffset;
    // The pixel offset comes from the file and is checked against the size, and division again
    // keeps the row check from overflowing.
    if (offset > size || (size - offset) / stride < static_cast<size_t>(info.Height))
        ThrowTruncated();

    TBitmap bitmap(static_cast<int>(info.Width), static_cast<int>(info.Height));
    for (int y = 0; y < bitmap.Height(); ++y) {
        // Bottom-up files store the last display row first, so the file row is flipped.
        const size_t row = info.TopDown ? y : bitmap.Height() - 1 - y;
        DecodeRow(format, data + offset + row * stride, bitmap.ScanLine(y), bitmap.Width());
    }
    return bitmap;
}

} // namespace loopconv
