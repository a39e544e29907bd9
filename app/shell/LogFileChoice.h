#pragma once

#include <cstdint>
#include <string>

namespace loopconv {

// A log file is appended to until it holds more than this many bytes.
inline constexpr uintmax_t kMaxLogFileSize = 10 * 1024 * 1024;

// The log file of this run inside folder (ending with '/'): "Log.txt" when there is no
// "Log*.txt"; else the one with the largest number (Log7.txt is 7; Log.txt and names that are
// no number count 0; on a tie the first in name order) while it is at most kMaxLogFileSize
// bytes, else the next number: "Log8.txt". Old files are never deleted.
std::string ChooseLogFileName(const std::string& folder);

} // namespace loopconv
