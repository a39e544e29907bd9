/*
 * Fills a task's source-derived fields from its file and works out output sizes. ReadSourceInfo
 * detects the image kind, rejects unsupported kinds and calls the GIF or the still-image probe.
 * CalcOutputSize scales the source size by the size mode's factor and rounds each side half to
 * even.
 */
#include "project/TaskHelpers.h"

#include "SourceProbe.h"
#include "util/EngineError.h"
#include "util/ImageType.h"

#include <cmath>

namespace loopconv {

namespace {

bool IsAcceptedKind(int kind) {
    return kind == ikBMP || kind == ikJPEG || kind == ikPNG || kind == ikGIF;
}

void StoreSourceInfo(TAxTask& task, const TSourceProbe& probe) {
    // Output size and background are reset to the source's values, overwriting earlier choices,
    // while the Src fields keep the source values for later scaling.
    task.BKColor = probe.BackgroundColor;
    task.Width = task.SrcWidth = probe.Width;
    task.Height = task.SrcHeight = probe.Height;
    task.SrcBKColor = task.BKColor;
    task.FrameCount = probe.FrameCount;
}

// Modes 0, 1, 3 and 4 scale by 1/4, 1/2, 2 and 3; any other mode keeps the source size.
double SizeFactor(uint8_t sizeMode) {
    switch (sizeMode) {
    case 0:
        return 0.25;
    case 1:
        return 0.5;
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 1;
    }
}

} // namespace

void ReadSourceInfo(TAxTask& task) {
    const int kind = ImageType(task.SrcFile);
    // The kind is stored before the check, so a rejected file still leaves its detected kind in
    // the task.
    task.FileKind = static_cast<uint8_t>(kind);
    if (!IsAcceptedKind(kind))
        throw EConvertError("Invalid file type:\r\n" + task.SrcFile);
    StoreSourceInfo(task, kind == ikGIF ? ProbeGifSource(task.SrcFile)
                                        : ProbeStillImageSource(task.SrcFile));
}

int RoundHalfEven(double value) {
    const double down = std::floor(value);
    const double fraction = value - down;
    // A non-zero fmod means floor is odd: 18.5 has floor 18 and stays 18, 19.5 has floor 19 and
    // becomes 20, and -0.5 has floor -1 and becomes 0.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(down, 2.0) != 0))
        return static_cast<int>(down) + 1;
    return static_cast<int>(down);
}

TImageSize CalcOutputSize(const TAxTask& task, uint8_t sizeMode, bool keepCustom) {
    if (sizeMode == kSizeCustom && keepCustom)
        return {task.Width, task.Height};
    const double factor = SizeFactor(sizeMode);
    // A 75 x 37 source in mode 1 gives 37.5 and 18.5, rounded to 38 x 18.
    return {RoundHalfEven(task.SrcWidth * factor), RoundHalfEven(task.SrcHeight * factor)};
}

void UpdateOutputSize(TAxTask& task, bool keepCustom) {
    const TImageSize size = CalcOutputSize(task, task.SizeMode, keepCustom);
    task.Width = size.Width;
    task.Height = size.Height;
}

} // namespace loopconv
