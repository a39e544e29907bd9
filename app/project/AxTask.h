#pragma once

#include "loopconv/Bitmap.h"

#include <cstdint>
#include <string>

namespace loopconv {

// One input file with all of its output settings. Plain values, owned by TAxTaskList;
// nothing here is saved to disk. Main thread only: a run works on copies (ConvertDispatch).
struct TAxTask {
    std::string SrcFile;
    std::string Title; // output base name, no extension
    int32_t FrameCount = 0;
    uint8_t SizeMode = 2; // 0 quarter, 1 half, 2 original, 3 double, 4 triple, 5 custom
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t FrameRate = 0;
    TColor BKColor = 0;
    bool AutoBKColor = true;
    uint8_t ImageFormat = 0; // 0 BMP, 1 JPEG, 2 PNG
    uint8_t ImageQuality = 0;
    int32_t SrcHeight = 0;
    int32_t SrcWidth = 0;
    TColor SrcBKColor = 0;
    uint8_t FileKind = 0; // ImageType() of SrcFile
    std::string MusicFile;
    bool MusicLoop = true;
    double Speed = 0;     // 0 counts as 1.0
    uint8_t LoopMode = 0; // 0 once, 1 to Duration, 2 LoopTimes replays
    int64_t Duration = 0; // Unit_Nano units
    int32_t LoopTimes = 0;
    uint8_t VideoFormat = 0;  // TVideoFormat ordinal
    int32_t VideoBitrate = 0; // bits per second
    std::string VideoEncoder;
    uint8_t VideoQuality = 0; // TVQuality ordinal; 3 keeps VideoBitrate
    std::string AudioEncoder;
    int32_t Channels = 0;
    int32_t AudioBitrate = 0; // bits per second
    int32_t SampleRate = 0;   // Hz
    // The list row's states, carried across a reordering.
    bool Selected = false;
    bool Focused = false;
    bool Checked = true;
};

// Size choices of SizeMode.
inline constexpr uint8_t kSizeOriginal = 2;
inline constexpr uint8_t kSizeCustom = 5;
// Loop choices of LoopMode.
inline constexpr uint8_t kLoopToDuration = 1;
inline constexpr uint8_t kLoopTimes = 2;
// VideoQuality that keeps the user's bit rate.
inline constexpr uint8_t kQualityCustom = 3;

} // namespace loopconv
