#pragma once

#include "imaging/Bitmap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace loopconv {

class TGIFImage;
class TGIFSubImage;

// What the compositor keeps of a frame for the whole job: its place and the
// resolved colours. The palette indices are fetched from the GIF layer at each
// draw, since a long GIF keeps them only for the frames used last.
struct TIndexedFrame {
    TRect Bounds;
    const std::array<uint32_t, 256>* Colors = nullptr;
    int TransparentIndex = -1; // -1: the frame has no mask
};

// The persistent canvas of a GIF job: a picture of the logical screen and its
// transparency mask, onto which frames are drawn in order with offsets,
// transparency and disposal 2.
class TGifCompositor {
public:
    // Runs on the main thread when a worker owns the job (first use of each
    // frame).
    using TFramePreparer = std::function<void(TGIFSubImage& frame)>;

    TGifCompositor(TGIFImage& gif, TColor background);

    // InitGifBackup: both canvases at screen size, cleared to the background.
    void InitGifBackup();
    void ClearBackup(const TRect& rect);
    // Restarts from an empty canvas before frame 0 (the animation wraps around).
    void Restart();
    // DrawNextSubImage: disposes the current frame (disposal 2 only), draws the
    // next one.
    void DrawNextSubImage();
    // Advances until the current frame is index, restarting when index lies
    // behind.
    void DrawUpTo(int index);
    // Draws frame index onto the canvas without caching it (image sequences).
    void DrawUncached(int index);
    // Disposal of frame index after it has been used (restore to background for
    // 2).
    void DisposeFrame(int index);

    int CurrentFrame() const { return FCurrentFrame; }
    const TBitmap& Canvas() const { return FCanvas; }
    const TMask& CanvasMask() const { return FCanvasMask; }
    TColor Background() const { return FBackground; }

    void SetFramePreparer(TFramePreparer preparer) { FPreparer = std::move(preparer); }

private:
    const TIndexedFrame& CachedFrame(int index);
    TIndexedFrame MakeIndexedFrame(int index);
    void DrawSubImage(int index, const TIndexedFrame& frame);

    TGIFImage& FGif;
    TColor FBackground;
    TBitmap FCanvas;
    TMask FCanvasMask;
    int FCurrentFrame = -1;
    std::vector<std::optional<TIndexedFrame>> FFrameCache;
    TFramePreparer FPreparer;
};

// Free functions for the preview player: compose frame index of a GIF without a
// job.
int FindPriorFullImage(TGIFImage& gif, int index);
std::unique_ptr<TBitmap> MakeSubImagePreviewBmp(TGIFImage& gif, int index, TColor color);
// New 32-bit bitmap / mask copies of a frame at frame size, owned by the
// caller; the mask is null when the frame has no transparency.
std::unique_ptr<TBitmap> MakeCopySubBitmap(TGIFSubImage& frame);
std::unique_ptr<TMask> MakeCopySubMask(TGIFSubImage& frame);

} // namespace loopconv
