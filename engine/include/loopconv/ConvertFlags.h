#pragma once

#include "loopconv/Bitmap.h"
#include "loopconv/NotifyTarget.h"
#include "loopconv/VideoFormat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace loopconv {

class TLog;

enum class TConvertMode : uint8_t { cmVideo = 0, cmImageSerial = 1 };

enum class TOverwriteFlag : uint8_t { owOverwrite = 0, owOverwriteAll = 1, owNo = 2, owCancel = 3 };

// The finished frame's pixels, handed to the overlay hook: B,G,R,A rows, top-down.
// HasAlpha is false for video frames (alpha ignored) and true for PNG images.
struct TFrameSurface {
    uint8_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    int Stride = 0; // bytes per row
    bool HasAlpha = false;
};

// Draws onto every produced frame or image; Frame is 0-based, Count the task's total.
// Runs on the worker thread.
using TCustomDrawGIFProc =
    std::function<void(TFrameSurface& surface, int W, int H, int Frame, int Count)>;
// Asks whether an existing output file may be overwritten. Runs on the main thread.
using TOverwritePromptProc = std::function<TOverwriteFlag(const std::string& fileName)>;

// One task. Plain values: copying the record copies everything it holds.
struct TConvertFlagV {
    std::string SrcFile;
    std::string DestFile; // video: output file; image sequence: folder ending in '/'
    bool AutoBKColor = false;
    TColor BKColor = 0;
    uint8_t ImageFormat = 0; // 0 BMP, 1 JPEG, 2 PNG
    uint8_t ImageQuality = 0;
    bool OriginalSize = false;
    std::string ImagePrefix;
    std::string MusicFile;
    bool MusicLoop = false;
    TVideoOutputConfig VideoConfig;
    double Speed = 0;      // 0 counts as 1.0
    int64_t Duration = 0;  // Unit_Nano units; <= 0 = not set
    int32_t LoopTimes = 0; // extra replays; <= 0 = none
};

// One run.
struct TConfigFlagV {
    std::shared_ptr<TNotifyTarget> NotifyWnd; // null = post nothing
    uint32_t ProgressMsg = 0;
    uint32_t SuccessMsg = 0;
    uint32_t ErrorMsg = 0;
    uint32_t FinishMsg = 0;
    uint32_t WarningMsg = 0; // a task goes on despite a problem (a damaged GIF); 0 = none
    // Ends in '/'. Unused: temporary files go beside their destination.
    std::string TempDir;
    TCustomDrawGIFProc OnCustomDraw;
    TConvertMode ConvertMode = TConvertMode::cmVideo;
    std::string FFLibDir;
    TOverwritePromptProc OnOverwritePrompt;
    // Our addition (loopconv -n): no image file of a sequence replaces an existing one, also
    // one that appears while the run writes. Videos follow OnOverwritePrompt.
    bool NeverReplace = false;
    std::shared_ptr<TLog> Log; // null = no logging
};

// The message ids the desktop program passes.
inline constexpr uint32_t kMsgSuccess = 0x17EC;
inline constexpr uint32_t kMsgError = 0x17ED;
inline constexpr uint32_t kMsgProgress = 0x17EE;
inline constexpr uint32_t kMsgFinish = 0x17EF;
// Our addition: Text says what was wrong, LParam is the task's index.
inline constexpr uint32_t kMsgWarning = 0x17F0;

// Every run of this system reports with the same ids.
inline void SetStandardMessageIds(TConfigFlagV& config) {
    config.ProgressMsg = kMsgProgress;
    config.SuccessMsg = kMsgSuccess;
    config.ErrorMsg = kMsgError;
    config.FinishMsg = kMsgFinish;
    config.WarningMsg = kMsgWarning;
}

} // namespace loopconv
