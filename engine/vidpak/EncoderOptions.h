#pragma once

#include <cstdint>
#include <string>

namespace loopconv {

struct TInputOptions {
    std::string FileFormat; // input format; "frameinput" is the one there is
};

struct TOutputOptions {
    std::string FrameSize;    // "WxH"; empty = the input's size. Rounded up to multiples of 4
    std::string FileFormat;   // FFmpeg muxer name; empty = chosen from the file extension
    std::string VideoCodec;   // FFmpeg encoder name; empty = the muxer's default codec
    std::string AudioCodec;   // kept for the music merge; must name an FFmpeg encoder if set
    std::string Preset;       // x264 preset; "libx264-default" is x264's "medium"
    int64_t VideoBitrate = 0; // bits per second; 0 = the codec's constant-quality default
    int FrameRate = 0;        // frames per second; 0 = the input's rate
    // True: MOV, MP4 and M4V put their index in front of the data ("fast start"), so a
    // player or browser can start before the whole file has arrived. Other muxers ignore it.
    bool BoolOption1 = false;
    // True: an existing output file is replaced. False: SetOutputFile refuses it.
    bool BoolOption2 = false;
    // Audio-only outputs, which the frame input cannot feed: NumericOption1 = audio-only
    // kind (0 none, 1 MP3, 2 WAV, 3 WMA), NumericOption2 = number of video streams (1, or 0
    // for audio only), NumericOption3 = audio channels. SetOutputFile refuses a video stream
    // count of 0.
    int NumericOption1 = 0;
    int NumericOption2 = 1;
    int NumericOption3 = 2;
};

struct TProgressInfo {
    int TaskIndex = 0;
    int64_t CurrentDuration = 0; // Unit_Nano units encoded so far
    int64_t FrameNumber = 0;     // the frame being encoded, 1-based
};

} // namespace loopconv
