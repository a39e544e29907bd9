#pragma once

namespace loopconv {

// The largest frame side the encoder takes; option parsers check against it too.
inline constexpr int kMaxFrameSide = 8192;

// Encoders take frame sides in multiples of 4: the smallest one at or above value, at least 4.
constexpr int RoundUpTo4(int value) {
    return value <= 0 ? 4 : (value + 3) / 4 * 4;
}

} // namespace loopconv
