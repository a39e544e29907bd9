#pragma once

#include "vidpak/EncoderOptions.h"
#include "vidpak/FFHandles.h"
#include "vidpak/FrameInputName.h"

#include <string>

namespace loopconv {

// An output request checked against FFmpeg: everything TFFOutput needs, nothing it must
// still look up.
struct TOutputPlan {
    std::string File;
    const AVOutputFormat* Muxer = nullptr;
    const AVCodec* Codec = nullptr;
    int Width = 0;  // multiple of 4
    int Height = 0; // multiple of 4
    AVRational FrameRate{0, 1};
    int64_t BitrateBps = 0; // 0 = constant quality
    std::string X264Preset;
    bool FastStart = false;
};

inline constexpr const char* kDefaultPresetName = "libx264-default";
// x264's own default: measured on GIF-like clips it keeps 0.05 to 0.6 dB PSNR over "faster"
// at the same size for 15 to 40 % more time, and GIF clips are short.
inline constexpr const char* kDefaultX264Preset = "medium";

// Throws EEncodeError naming what FFmpeg lacks or what is wrong with the options.
TOutputPlan ResolveOutputPlan(const std::string& file, const TOutputOptions& options,
                              const TFrameInputName& input);

} // namespace loopconv
