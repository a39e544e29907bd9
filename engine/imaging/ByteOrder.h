/*
 * Reads and writes little- and big-endian integers one byte at a time, so header fields come out
 * the same on any host.
 */
#pragma once

#include <cstdint>

// Fixed-order integer fields of file headers, independent of the host's byte order.
namespace loopconv {

inline uint16_t GetLE16(const uint8_t* p) {
    // The bytes are promoted to int before the shift, and the cast keeps the low 16 bits.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t GetLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline uint32_t GetBE32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

inline void PutLE16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline void PutLE32(uint8_t* p, uint32_t value) {
    // The low half goes first, so 0x12345678 is stored as 78 56 34 12.
    PutLE16(p, static_cast<uint16_t>(value));
    PutLE16(p + 2, static_cast<uint16_t>(value >> 16));
}

} // namespace loopconv
