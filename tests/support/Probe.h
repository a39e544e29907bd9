#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct TCommandResult {
    int ExitCode = -1;
    std::string Output; // standard output
};

// Runs a shell command and collects its standard output.
TCommandResult RunCommand(const std::string& command);
std::string Quote(const std::string& text);

// ffprobe's key=value lines for one stream ("v:0", "a:0") with frames counted, or the format.
std::map<std::string, std::string> ProbeStream(const std::string& file, const std::string& stream);
std::map<std::string, std::string> ProbeFormat(const std::string& file);
double ProbeDuration(const std::string& file, const std::string& stream); // seconds, -1 if none
// Everything ffmpeg says at warning level or above while decoding the whole file.
std::string DecodeWarnings(const std::string& file);
// Video frame `index` (0-based) decoded to packed RGB24.
std::vector<uint8_t> DecodeFrameRGB(const std::string& file, int index);

} // namespace testing_support
