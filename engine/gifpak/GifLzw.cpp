#include "gifpak/GifLzw.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace loopconv {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// The data sub-blocks joined into one run of bytes, up to the empty block or as far as they are
// whole (decoding meets the end of what there is).
void JoinSubBlocks(const uint8_t* blocks, size_t size, std::vector<uint8_t>& data) {
    data.clear();
    size_t at = 0;
    while (at < size) {
        const size_t length = blocks[at++];
        if (length == 0 || length > size - at)
            return;
        data.insert(data.end(), blocks + at, blocks + at + length);
        at += length;
    }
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

// The string table. A code's string is a shorter code's string plus one byte, and every string
// is in the output already: a new code's string starts where the previous code's string was
// written (that string, then the first byte written after it). So each code keeps where its
// string lies in the output and is written by copying from there.
class TLzwDecoder {
public:
    TLzwDecoder(int codeSize, uint8_t* out, size_t pixelCount)
        : FClear(1 << codeSize), FCodeSize(codeSize), FOut(out), FCount(pixelCount) {
        for (int code = 0; code < FClear; ++code) {
            FFirst[code] = static_cast<uint8_t>(code);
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
    // The previous code's string plus the first byte of the string written after it.
    void Add() {
        if (FNext >= kTableSize)
            return; // a full table stays as it is until the next clear code
        FFirst[FNext] = FFirst[FPrev];
        FLength[FNext] = static_cast<uint16_t>(FLength[FPrev] + 1);
        FOffset[FNext] = FPrevAt;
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
    size_t FPrevAt = 0; // where the previous code's string was written
    int FNext = 0;
    int FWidth = 0;
    int FPrev = -1;
    std::array<size_t, kTableSize> FOffset{};
    std::array<uint8_t, kTableSize> FFirst{};
    std::array<uint16_t, kTableSize> FLength{};
};

// Writes code's string at the output position; what would pass the last pixel is dropped.
void TLzwDecoder::Write(int code) {
    const size_t kept = std::min<size_t>(FLength[code], FCount - FPos);
    uint8_t* to = FOut + FPos;
    if (code < FClear) {
        *to = static_cast<uint8_t>(code);
    } else {
        const uint8_t* from = FOut + FOffset[code];
        if (from + kept <= to) {
            std::memcpy(to, from, kept);
        } else {
            // The code defined by this very string: its last byte is its first, just written.
            for (size_t i = 0; i < kept; ++i)
                to[i] = from[i];
        }
    }
    FPrevAt = FPos;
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
        } else if (code < FNext || (code == FNext && FNext < kTableSize)) {
            Add();
        } else {
            return "undefined LZW code";
        }
        Write(code);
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
    JoinSubBlocks(chain + 1, chainSize - 1, data);
    TCodeReader reader(data.data(), data.size());
    auto decoder = std::make_unique<TLzwDecoder>(codeSize, out, pixelCount);
    result.Damage = decoder->Run(reader);
    result.Pixels = decoder->Pixels();
    return result;
}

} // namespace loopconv
