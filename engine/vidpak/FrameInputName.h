#pragma once

#include "loopconv/FrameSize.h"

#include <cstdint>
#include <string>

namespace loopconv {

// The input name of a "frameinput" task: "a=ID;r=NUM/DEN;s=W*H;bpp=24;t=yuv;pf=yuv420p".
// a, r and s are required; bpp, t and pf only describe the buffer and must agree with it.
struct TFrameInputName {
    uint64_t Adapter = 0;
    int RateNum = 0;
    int RateDen = 1;
    int Width = 0;
    int Height = 0;
};

inline constexpr int kMaxFrameRate = 1000;

// Throws EConvertError saying what is wrong; never trusts a field it has not checked.
TFrameInputName ParseFrameInputName(const std::string& text);
std::string FormatFrameInputName(const TFrameInputName& name);

} // namespace loopconv
