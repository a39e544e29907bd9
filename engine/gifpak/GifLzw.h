#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace loopconv {

// What decoding one frame's LZW data produced.
struct TGIFLzwResult {
    size_t Pixels = 0;  // indices written, in the order the file stores them
    std::string Damage; // empty when every pixel decoded
};

// Decodes a frame's LZW data (the code size byte and its data sub-blocks, as the file holds
// them) into pixelCount palette indices at out, in stored order. Damaged data (an undefined
// code, a bad code size, data or sub-blocks ending early) stops decoding: the pixels before it
// are kept and the reason is returned. Data after the last pixel is never looked at.
TGIFLzwResult DecodeGIFLzw(const uint8_t* chain, size_t chainSize, uint8_t* out, size_t pixelCount);

} // namespace loopconv
