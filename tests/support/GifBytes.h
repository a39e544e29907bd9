#pragma once

#include "gifpak/GifImage.h"

#include <cstdint>
#include <string>
#include <vector>

// A GIF written record by record, for what giflib's encoder refuses to write: several control
// blocks before one frame, frames of size 0, hostile sizes, damaged pixel data, no palette, and
// a local table followed by a frame without one (which giflib's encoder leaks).
class TGifBytes {
public:
    // Header and logical screen; an empty palette means no global colour table.
    TGifBytes& Screen(int width, int height, const std::vector<uint32_t>& palette = {},
                      int backgroundIndex = 0);
    TGifBytes& Control(int delayCs, int disposal = 0, int transparentIndex = -1);
    // A frame whose pixels are coded as plain LZW literals (code size 8, any index 0..255).
    TGifBytes& Image(int left, int top, int width, int height, const std::vector<uint8_t>& indices,
                     const std::vector<uint32_t>& localPalette = {});
    // A frame descriptor followed by the given LZW code size and data (split into sub-blocks).
    TGifBytes& ImageData(int left, int top, int width, int height, int codeSize,
                         const std::vector<uint8_t>& data);
    TGifBytes& Raw(const std::vector<uint8_t>& bytes);
    TGifBytes& Trailer() { return Raw({0x3B}); }

    const std::vector<uint8_t>& Bytes() const { return FBytes; }

private:
    void Word(int value);
    void Palette(const std::vector<uint32_t>& palette);
    void SubBlocks(const std::vector<uint8_t>& data);

    std::vector<uint8_t> FBytes;
};

// Codes of a fixed bit width packed LSB first, as GIF's LZW data holds them.
std::vector<uint8_t> LzwCodes(const std::vector<int>& codes, int width);
// LZW data of code size 2 that holds only the clear and end codes: zero pixels.
std::vector<uint8_t> EmptyLzwData();

// The bytes loaded as a GIF named name (for error texts).
loopconv::TGIFImage LoadGif(const std::vector<uint8_t>& bytes,
                            const std::string& name = "test.gif");
