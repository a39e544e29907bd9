/*
 * Builds GIF files byte by byte for tests. TGifBytes appends the header, screen descriptor,
 * control extensions, image descriptors and raw bytes in whatever order the test calls them, so
 * the caller sets the file's structure, invalid ones included. Frame pixels come either from
 * LiteralLzwData, which turns palette indices into literal LZW codes, or from data the caller
 * supplies, packed with LzwCodes.
 */
#include "GifBytes.h"

#include <algorithm>

namespace {

// Size bits of a colour table holding at least count entries (2^(bits + 1) entries).
int TableSizeBits(size_t count) {
    // Example: 3 entries give 1 (a 4-entry table), 256 give 7 (256 entries), and 0 or 1 give 0 (2
    // entries).
    int bits = 0;
    while ((size_t{2} << bits) < count)
        ++bits;
    return bits;
}

// Packs codes of a fixed width LSB first, as GIF's LZW stream does.
class TBitWriter {
public:
    void Put(int code, int width) {
        // A new zero byte is appended whenever the bit count reaches a byte boundary. Example:
        // Put(256, 9) from empty writes 0x00 then 0x01 and leaves the count at 9.
        for (int bit = 0; bit < width; ++bit, ++FBitCount) {
            if (FBitCount % 8 == 0)
                FBytes.push_back(0);
            if (code >> bit & 1)
                FBytes.back() |= static_cast<uint8_t>(1 << (FBitCount % 8));
        }
    }
    std::vector<uint8_t> Take() { return std::move(FBytes); }

private:
    std::vector<uint8_t> FBytes;
    int FBitCount = 0;
};

// Literals with a clear code after every two, so the dictionary never grows past the
// starting code width (9 bits at code size 8).
std::vector<uint8_t> LiteralLzwData(const std::vector<uint8_t>& indices) {
    constexpr int kClear = 256, kEnd = 257, kWidth = 9;
    TBitWriter writer;
    for (size_t i = 0; i < indices.size(); ++i) {
        // Example: indices {1, 2, 3} become the codes 256, 1, 2, 256, 3, 257, which are six 9-bit
        // codes packed into 7 bytes.
        if (i % 2 == 0)
            writer.Put(kClear, kWidth);
        writer.Put(indices[i], kWidth);
    }
    writer.Put(kEnd, kWidth);
    return writer.Take();
}

} // namespace

TGifBytes& TGifBytes::Screen(int width, int height, const std::vector<uint32_t>& palette,
                             int backgroundIndex) {
    Raw({'G', 'I', 'F', '8', '9', 'a'});
    Word(width);
    Word(height);
    // With a table, the flags set the global-table bit, the colour resolution bits and the table
    // size; without one, only the colour resolution bits remain.
    const int flags = palette.empty() ? 0x70 : 0xF0 | TableSizeBits(palette.size());
    Raw({static_cast<uint8_t>(flags), static_cast<uint8_t>(backgroundIndex), 0});
    Palette(palette);
    return *this;
}

TGifBytes& TGifBytes::Control(int delayCs, int disposal, int transparentIndex) {
    // Example: disposal 2 with transparent index 5 gives 0x09; without transparency the index byte
    // is written as 0.
    const int flags = (disposal & 7) << 2 | (transparentIndex >= 0 ? 1 : 0);
    Raw({0x21, 0xF9, 4, static_cast<uint8_t>(flags)});
    Word(delayCs);
    Raw({static_cast<uint8_t>(std::max(transparentIndex, 0)), 0});
    return *this;
}

TGifBytes& TGifBytes::Image(int left, int top, int width, int height,
                            const std::vector<uint8_t>& indices,
                            const std::vector<uint32_t>& localPalette) {
    Raw({0x2C});
    Word(left);
    Word(top);
    Word(width);
    Word(height);
    Raw({static_cast<uint8_t>(localPalette.empty() ? 0
                                                   : 0x80 | TableSizeBits(localPalette.size()))});
    Palette(localPalette);
    // Code size 8 matches the 9-bit codes that LiteralLzwData writes.
    Raw({8});
    SubBlocks(LiteralLzwData(indices));
    return *this;
}

TGifBytes& TGifBytes::ImageData(int left, int top, int width, int height, int codeSize,
                                const std::vector<uint8_t>& data) {
    Raw({0x2C});
    Word(left);
    Word(top);
    Word(width);
    Word(height);
    // The packed byte 0 means no local colour table.
    Raw({0, static_cast<uint8_t>(codeSize)});
    SubBlocks(data);
    return *this;
}

TGifBytes& TGifBytes::Raw(const std::vector<uint8_t>& bytes) {
    FBytes.insert(FBytes.end(), bytes.begin(), bytes.end());
    return *this;
}

void TGifBytes::Word(int value) {
    // Little-endian 16 bits: 360 is written as 0x68, 0x01.
    Raw({static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8 & 0xFF)});
}

void TGifBytes::Palette(const std::vector<uint32_t>& palette) {
    if (palette.empty())
        return;
    // The table is padded with black up to the power of two its size bits declare: 3 colours
    // become 4 entries, or 12 bytes, each written red, green, blue from 0xRRGGBB.
    const size_t size = size_t{2} << TableSizeBits(palette.size());
    for (size_t i = 0; i < size; ++i) {
        const uint32_t rgb = i < palette.size() ? palette[i] : 0;
        Raw({static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
             static_cast<uint8_t>(rgb)});
    }
}

void TGifBytes::SubBlocks(const std::vector<uint8_t>& data) {
    // Data is split into blocks of at most 255 bytes: 600 bytes become blocks of 255, 255 and 90,
    // then the terminating zero. Empty data gives just the zero.
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t length = std::min<size_t>(255, data.size() - at);
        FBytes.push_back(static_cast<uint8_t>(length));
        FBytes.insert(FBytes.end(), data.begin() + at, data.begin() + at + length);
    }
    FBytes.push_back(0);
}

std::vector<uint8_t> LzwCodes(const std::vector<int>& codes, int width) {
    TBitWriter writer;
    for (int code : codes)
        writer.Put(code, width);
    return writer.Take();
}

std::vector<uint8_t> EmptyLzwData() {
    // At code size 2 the clear code is 4 and the end code 5, both 3 bits wide, so the data fits in
    // one byte.
    return LzwCodes({4, 5}, 3);
}

loopconv::TGIFImage LoadGif(const std::vector<uint8_t>& bytes, const std::string& name) {
    loopconv::TGIFImage image;
    image.LoadFromMemory(bytes.data(), bytes.size(), name);
    return image;
}
