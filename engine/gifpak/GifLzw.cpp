#include "gifpak/GifLzw.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace loopconv {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// The data sub-blocks joined into one run of bytes. False when a block runs past the chain.
bool JoinSubBlocks(const uint8_t* blocks, size_t size, std::vector<uint8_t>& data) {
    data.clear();
    size_t at = 0;
    while (at < size) {
        const size_t length = blocks[at++];
        if (length == 0)
            return true;
        if (length > size - at)
            return false;
        data.insert(data.end(), blocks + at, blocks + at + length);
        at += length;
    }
    return false; // no empty block ends the chain
}

// Codes of a growing width, least significant bit first.
class TCodeReader {
public:
    TCodeReader(const uint8_t* data, size_t size) : FData(data), FEnd(data + size) {}

    // -1 when the data ends before a whole code.
    int Read(int width) {
        while (FBits < width) {
            if (FData == FEnd)
                return -1;
            FBuffer |= static_cast<uint32_t>(*FData++) << FBits;
            FBits += 8;
        }
        const int code = static_cast<int>(FBuffer & ((1u << width) - 1));
        FBuffer >>= width;
        FBits -= width;
        return code;
    }

private:
    const uint8_t* FData;
    const uint8_t* FEnd;
    uint32_t FBuffer = 0;
    int FBits = 0;
};

// The string table: each code is a shorter code's string plus one byte, so a string is written
// back to front by following the prefixes, straight into the output.
class TLzwDecoder {
public:
    TLzwDecoder(int codeSize, uint8_t* out, size_t pixelCount)
        : FClear(1 << codeSize), FCodeSize(codeSize), FOut(out), FCount(pixelCount) {
        for (int code = 0; code < FClear; ++code) {
            FSuffix[code] = FFirst[code] = static_cast<uint8_t>(code);
            FLength[code] = 1;
        }
        Reset();
    }

    std::string Run(TCodeReader& reader);
    size_t Pixels() const { return FPos; }

private:
    void Reset() {
        FNext = FClear + 2;
        FWidth = FCodeSize + 1;
        FPrev = -1;
    }
    void Add(int prefix, uint8_t suffix) {
        if (FNext >= kTableSize)
            return; // a full table stays as it is until the next clear code
        FPrefix[FNext] = static_cast<uint16_t>(prefix);
        FSuffix[FNext] = suffix;
        FFirst[FNext] = FFirst[prefix];
        FLength[FNext] = static_cast<uint16_t>(FLength[prefix] + 1);
        ++FNext;
        if (FNext == (1 << FWidth) && FWidth < kMaxCodeBits)
            ++FWidth;
    }
    void Write(int code);

    const int FClear;
    const int FCodeSize;
    uint8_t* const FOut;
    const size_t FCount;
    size_t FPos = 0;
    int FNext = 0;
    int FWidth = 0;
    int FPrev = -1;
    std::array<uint16_t, kTableSize> FPrefix{};
    std::array<uint8_t, kTableSize> FSuffix{};
    std::array<uint8_t, kTableSize> FFirst{};
    std::array<uint16_t, kTableSize> FLength{};
};

// Writes code's string at the output position; what would pass the last pixel is dropped.
void TLzwDecoder::Write(int code) {
    const size_t length = FLength[code];
    const size_t room = FCount - FPos;
    for (size_t skip = length > room ? length - room : 0; skip > 0; --skip)
        code = FPrefix[code];
    const size_t kept = std::min(length, room);
    uint8_t* at = FOut + FPos + kept;
    for (size_t i = 1; i < kept; ++i) {
        *--at = FSuffix[code];
        code = FPrefix[code];
    }
    *--at = FSuffix[code];
    FPos += kept;
}

std::string TLzwDecoder::Run(TCodeReader& reader) {
    const int endCode = FClear + 1;
    while (FPos < FCount) {
        const int code = reader.Read(FWidth);
        if (code < 0)
            return "the image data ends early";
        if (code == FClear) {
            Reset();
            continue;
        }
        if (code == endCode)
            return "the image data ends early";
        if (FPrev < 0) {
            if (code > FClear)
                return "undefined LZW code";
            Write(code);
        } else if (code < FNext) {
            Write(code);
            Add(FPrev, FFirst[code]);
        } else if (code == FNext && FNext < kTableSize) {
            Add(FPrev, FFirst[FPrev]); // the string just being defined: previous + its first byte
            Write(code);
        } else {
            return "undefined LZW code";
        }
        FPrev = code;
    }
    return {};
}

} // namespace

TGIFLzwResult DecodeGIFLzw(const uint8_t* chain, size_t chainSize, uint8_t* out,
                           size_t pixelCount) {
    TGIFLzwResult result;
    if (pixelCount == 0)
        return result;
    if (chainSize == 0)
        return {0, "the image data is missing"};
    const int codeSize = chain[0];
    if (codeSize < 1 || codeSize > 8)
        return {0, "invalid LZW code size " + std::to_string(codeSize)};
    thread_local std::vector<uint8_t> data;
    const bool whole = JoinSubBlocks(chain + 1, chainSize - 1, data);
    TCodeReader reader(data.data(), data.size());
    auto decoder = std::make_unique<TLzwDecoder>(codeSize, out, pixelCount);
    result.Damage = decoder->Run(reader);
    result.Pixels = decoder->Pixels();
    if (result.Damage.empty() && !whole && result.Pixels < pixelCount)
        result.Damage = "the image data is cut short";
    return result;
}

} // namespace loopconv
