#pragma once

#include "loopconv/Export.h"
#include "loopconv/VideoFormat.h"

#include <string>

namespace loopconv {

// Defaults and choices of one output format, for dialogs and the task model. Lists are
// ";"-separated. Video encoders are display names (VideoEncoderCode gives the codec), audio
// encoders are FFmpeg encoder names, rates are whole frames per second.
class LOOPCONV_API TVideoOutputInfo {
public:
    explicit TVideoOutputInfo(TVideoFormat format = TVideoFormat::vfMP4);

    void SetVideoFormat(TVideoFormat format);
    TVideoFormat VideoFormat() const { return FFormat; }

    std::string DefVideoEncoder;
    std::string DefFPS;
    std::string DefAudioEncoder;
    int DefChannelCount = 2;
    int DefAudioBitrate = 0;    // bits per second
    int DefAudioSampleRate = 0; // Hz
    std::string AvailableVideoEncoder;
    std::string AvailableFPS;
    std::string AvailableAudioEncoder;

    // Suggested video bit rate in bits per second for the format's default codec; grows with
    // the frame size, the frame rate and the quality (vqCustom prices like vqMiddle).
    int VBitrate(int width, int height, int frameRate, TVQuality quality) const;

private:
    TVideoFormat FFormat = TVideoFormat::vfNone;
    double FCodecCost = 1.0; // bits the default codec needs relative to H.264
    int FMaxBitrate = 0;
};

// Display name of a video encoder -> FFmpeg encoder name ("H.264" -> "libx264"). Matching
// ignores case; a name that is no display name comes back unchanged (it may be a codec name).
LOOPCONV_API std::string VideoEncoderCode(const std::string& displayName);
// FFmpeg encoder name -> display name; unknown names come back unchanged.
LOOPCONV_API std::string VideoEncoderDisplayName(const std::string& codec);

} // namespace loopconv
