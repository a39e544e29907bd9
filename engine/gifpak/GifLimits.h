#pragma once

#include <cstdint>

namespace loopconv {

// Frame delays in GIF units (hundredths of a second). Delays are clamped into
// [GIFMinimumDelay, GIFMaximumDelay] where frames are timed; the maximum is the largest value
// a GIF can hold, so an author's long pause is kept as written.
inline constexpr int GIFMinimumDelay = 2;
inline constexpr int GIFMaximumDelay = 65535;
inline constexpr int GIFDelayExp = 10; // milliseconds per delay unit

// The delay a player uses for a frame that asks for none (0 or 1 hundredths), as viewers
// play such frames.
inline constexpr int GIFDefaultDelay = 10;

// How much a GIF may make us allocate and decode; checked against the declared sizes before
// anything is allocated. A screen or frame above its limit refuses the whole file, as does
// the sum of all frames' declared pixels (which bounds the decoding time of frames hanging off
// a small screen).
struct TGIFPixelBudget {
    int64_t ScreenPixels = int64_t{1} << 26; // 64 Mpixel, e.g. 8192 x 8192
    int64_t FramePixels = int64_t{1} << 26;
    int64_t TotalPixels = int64_t{1} << 30; // about 900 frames of 1080 x 1080
};

} // namespace loopconv
