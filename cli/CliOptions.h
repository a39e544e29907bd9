#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace loopconv::cli {

enum class TOverwriteRule { Ask, Always, Never };

// What the command line asked for, before any file is looked at.
struct TCliOptions {
    std::vector<std::string> Inputs;
    std::string Output;
    std::optional<int> Format; // TVideoFormat ordinal
    std::optional<int> Width, Height;
    std::optional<int> FrameRate;
    int Quality = 2; // TVQuality: low 0, middle 1, high 2
    std::optional<int> BitrateKbps;
    double Speed = 1.0;
    int Replays = 0;
    int64_t Duration = 0; // Unit_Nano units
    bool AutoBackground = true;
    uint32_t Background = 0; // 0x00BBGGRR
    std::string Music;
    bool MusicLoop = true;
    std::optional<int> ImageFormat; // 0 BMP, 1 JPEG, 2 PNG: image sequence mode
    int JpegQuality = 90;
    TOverwriteRule Overwrite = TOverwriteRule::Ask;
    bool ListFormats = false;
    bool Help = false;
};

// Throws std::invalid_argument with a one-line reason.
TCliOptions ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

} // namespace loopconv::cli
