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

// What the compositor keeps of a frame for the whole job: its place on the
// screen and the resolved colours. The pixels are fetched from the GIF layer at
// each draw, which decodes them on first use and keeps only the last few.
struct TIndexedFrame {
    TRect Bounds; // on the screen, clipped
    const std::array<uint32_t, 256>* Colors = nullptr;
    int TransparentIndex = -1; // -1: the frame has no mask
};

// What a "restore to previous" frame covered before it was drawn: its
// rectangle of the canvas and mask, and the whole mask when the frame is
// opaque (drawing it makes the whole mask opaque) and the mask was not.
struct TGifSavedArea {
    int FrameIndex = -1; // -1: nothing saved
    TRect Rect;
    TBitmap Pixels;
    TMask Mask;
    std::optional<TMask> WholeMask;
};

// The persistent canvas of a GIF job: a picture of the logical screen and its
// transparency mask, onto which frames are drawn in order with offsets,
// transparency and disposal 2 (restore to background) and 3 (restore to
// previous).
class TGifCompositor {
public:
    // Runs on the main thread when a worker owns the job (first use of each
    // frame).
    using TFramePreparer = std::function<void(TGIFSubImage& frame)>;

    TGifCompositor(TGIFImage& gif, TColor background);
    ~TGifCompositor();

    // InitGifBackup: both canvases at screen size, cleared to the background.
    void InitGifBackup();
    void ClearBackup(const TRect& rect);
    // Restarts from an empty canvas before frame 0 (the animation wraps around).
    void Restart();
    // DrawNextSubImage: disposes of the current frame, draws the next one.
    void DrawNextSubImage();
    // Makes frame index the current one. Forward it draws on; backward it
    // starts from the nearest kept state before index, or from the background.
    void DrawUpTo(int index);
    // Draws frame index onto the canvas without caching it (image sequences),
    // saving what it covers when its disposal is 3.
    void DrawFrame(int index);
    // Disposal of frame index after it has been shown: 2 restores its rectangle
    // to the background, 3 to what was there before it was drawn.
    void DisposeFrame(int index);
    // Random access (the preview player): keeps up to count canvas states,
    // spread evenly over the frames drawn so far, so that going back re-draws
    // only the frames after the nearest one. 0, the default, keeps none.
    void SetKeptStates(int count);

    int CurrentFrame() const { return FCurrentFrame; }
    const TBitmap& Canvas() const { return FCanvas; }
    const TMask& CanvasMask() const { return FCanvasMask; }
    TColor Background() const { return FBackground; }

    void SetFramePreparer(TFramePreparer preparer) { FPreparer = std::move(preparer); }

private:
    struct TKeptState;

    const TIndexedFrame& CachedFrame(int index);
    TIndexedFrame MakeIndexedFrame(int index);
    void DrawSubImage(int index, const TIndexedFrame& frame);
    void SaveArea(int index, const TIndexedFrame& frame);
    void RestoreArea();
    void StartBefore(int index);
    void KeepState();

    TGIFImage& FGif;
    TColor FBackground;
    TBitmap FCanvas;
    TMask FCanvasMask;
    int FCurrentFrame = -1;
    TGifSavedArea FSaved;
    std::vector<std::optional<TIndexedFrame>> FFrameCache;
    TFramePreparer FPreparer;
    size_t FMaxStates = 0;
    int FStateInterval = 8;
    std::vector<TKeptState> FStates; // in frame order
};

// Free functions for the preview player: compose frame index of a GIF without a
// job.
int FindPriorFullImage(TGIFImage& gif, int index);
std::unique_ptr<TBitmap> MakeSubImagePreviewBmp(TGIFImage& gif, int index, TColor color);
// New 32-bit bitmap / mask copies of a frame's on-screen part, owned by the
// caller; the mask is null when the frame has no transparency (and no damage).
std::unique_ptr<TBitmap> MakeCopySubBitmap(TGIFSubImage& frame, bool drawCopy);
std::unique_ptr<TMask> MakeCopySubMask(TGIFSubImage& frame);

} // namespace loopconv
