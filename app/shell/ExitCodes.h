#pragma once

namespace loopconv {

// Exit statuses of the program; every non-zero one comes with a one-line reason on stderr.
inline constexpr int kExitOk = 0;
inline constexpr int kExitConvertFailed = 1; // the engine reported an error
inline constexpr int kExitNoWindow = 2;      // no display and nothing to convert unattended
inline constexpr int kExitBadFormat = 3;     // the output extension names no offered format
inline constexpr int kExitBadInput = 4;      // the input file cannot be added
inline constexpr int kExitNoInstallInfo = 5; // "insguid" missing beside the program

} // namespace loopconv
