#pragma once

#include "loopconv/Export.h"
#include <cstdint>
#include <optional>
#include <string>

namespace loopconv {

// The longest output either program makes, in microseconds (Unit_Nano units): a duration
// typed by the user and replays x the animation's length alike.
inline constexpr int64_t kMaxDurationUs = int64_t{24} * 3600 * 1000000;

// "HH:MM:SS.mmm", "MM:SS.mmm" or "SS.mmm" (fraction optional, up to three digits), field by
// field: minutes and seconds below 60 where a larger field precedes them. Nothing for other
// text, for zero, and for more than kMaxDurationUs.
LOOPCONV_API std::optional<int64_t> ParseDuration(const std::string& text);

} // namespace loopconv
