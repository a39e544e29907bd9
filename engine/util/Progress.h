#pragma once

#include <algorithm>
#include <cmath>

namespace loopconv {

// Overall percentage of a task made of passCount equal passes (encode, then merge music).
inline int TotalProgress(double passPercent, int passIndex, int passCount) {
    if (passCount <= 0)
        passCount = 1;
    const double clamped = std::clamp(passPercent, 0.0, 100.0);
    const double overall = (passIndex * 100.0 + clamped) / passCount;
    return std::clamp(static_cast<int>(std::lround(overall)), 0, 100);
}

} // namespace loopconv
