/*
 * Composes GIF frames onto a persistent screen-sized canvas and a byte mask in which nonzero marks
 * a pixel no frame has covered yet. In sequential use, DrawNextSubImage disposes of the current
 * frame, saves the area a disposal-3 frame will cover, draws the next frame and may keep a
 * snapshot of the whole state. DrawUpTo rewinds to such a snapshot, or restarts, for random
 * access. DrawFrame draws without the frame cache and leaves disposal to the caller. FSaved is
 * shared by SaveArea, RestoreArea and DisposeFrame, and InitGifBackup must size the canvas before
 * any draw. The free functions build preview pictures on their own, replaying from an earlier full
 * frame.
 */
#include "GifCompositor.h"

#include "gifpak/GifImage.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace loopconv {

// A canvas as it was after a frame was shown, with what that frame's disposal
// needs.
struct TGifCompositor::TKeptState {
    // -1 until the state is filled; StartBefore compares this against the requested index.
    int Frame = -1;
    TBitmap Canvas;
    TMask Mask;
    TGifSavedArea Saved;
};

namespace {

bool IsFull(const TGIFImage& gif, const TGIFSubImage& frame) {
    return frame.GetBounds(1) == 0 && frame.GetBounds(2) == 0 &&
           frame.GetBounds(3) == gif.Width() && frame.GetBounds(4) == gif.Height();
}

// Pixels are 4 bytes, so a rectangle with Left 2 and Width 3 copies bytes 8 to 19 of each source
// row; r must lie inside source.
TBitmap CopyOut(const TBitmap& source, const TRect& r) {
    TBitmap copy(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
        std::memcpy(copy.ScanLine(y), source.ScanLine(r.Top + y) + r.Left * 4,
                    static_cast<size_t>(r.Width()) * 4);
    return copy;
}

// The same copy for a mask, at one byte per pixel.
TMask CopyOut(const TMask& source, const TRect& r) {
    TMask copy(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
        std::memcpy(copy.ScanLine(y), source.ScanLine(r.Top + y) + r.Left,
                    static_cast<size_t>(r.Width()));
    return copy;
}

// Inverse of the mask CopyOut: part must be at least r's size and r must lie inside target.
void CopyIn(TMask& target, const TRect& r, const TMask& part) {
    for (int y = 0; y < r.Height(); ++y)
        std::memcpy(target.ScanLine(r.Top + y) + r.Left, part.ScanLine(y),
                    static_cast<size_t>(r.Width()));
}

// True only when every mask byte is zero, that is when every pixel has been drawn; it stops at the
// first row holding a nonzero byte.
bool AllOpaque(const TMask& mask) {
    for (int y = 0; y < mask.Height(); ++y) {
        const uint8_t* row = mask.ScanLine(y);
        if (std::any_of(row, row + mask.Width(), [](uint8_t bit) { return bit != 0; }))
            return false;
    }
    return true;
}

} // namespace

// One empty cache slot per frame, so CachedFrame can index by frame number; the count is fixed
// here.
TGifCompositor::TGifCompositor(TGIFImage& gif, TColor background)
    : FGif(gif), FBackground(background), FFrameCache(static_cast<size_t>(gif.GetCount())) {}

TGifCompositor::~TGifCompositor() = default;

void TGifCompositor::InitGifBackup() {
    FCanvas.SetSize(FGif.Width(), FGif.Height());
    FCanvasMask.SetSize(FGif.Width(), FGif.Height(), 1);
    ClearBackup({0, 0, FGif.Width(), FGif.Height()});
}

// Mask 1 marks the rectangle as uncovered again, which PNG output turns into alpha 0.
void TGifCompositor::ClearBackup(const TRect& rect) {
    FCanvas.FillRect(rect, FBackground);
    FCanvasMask.FillRect(rect, 1);
}

// -1 makes the next DrawNextSubImage draw frame 0 with nothing to dispose of; FSaved is reset so
// no stale restore survives. Kept states are not touched.
void TGifCompositor::Restart() {
    FCurrentFrame = -1;
    FSaved = TGifSavedArea{};
    ClearBackup({0, 0, FGif.Width(), FGif.Height()});
}

// A disposal-3 frame restores only if FSaved still belongs to it. SaveArea clears FrameIndex for
// every other frame, so a frame whose area was never saved restores nothing. Other disposal values
// leave the canvas as drawn.
void TGifCompositor::DisposeFrame(int index) {
    const TGIFSubImage& frame = FGif.GetImage(index);
    if (frame.DisposalEx() == 2)
        ClearBackup(frame.ScreenRect());
    else if (frame.DisposalEx() == 3 && FSaved.FrameIndex == index)
        RestoreArea();
}

// The previous frame is disposed of before the next one's area is saved, so the save holds the
// canvas after disposal.
void TGifCompositor::DrawNextSubImage() {
    if (FCurrentFrame >= 0)
        DisposeFrame(FCurrentFrame);
    ++FCurrentFrame;
    const TIndexedFrame& frame = CachedFrame(FCurrentFrame);
    SaveArea(FCurrentFrame, frame);
    DrawSubImage(FCurrentFrame, frame);
    KeepState();
}

// Equal indexes do nothing. From frame 20 back to 12, with states kept at 8 and 16, it resumes at
// 8 and draws 9 to 12; back to 4 it finds no state at or before 4, so it restarts and draws 0 to
// 4.
void TGifCompositor::DrawUpTo(int index) {
    if (index < FCurrentFrame)
        StartBefore(index);
    while (FCurrentFrame < index)
        DrawNextSubImage();
}

// Neither FCurrentFrame nor the kept states change, and the preparer runs on every call; the
// caller must call DisposeFrame afterwards.
void TGifCompositor::DrawFrame(int index) {
    const TIndexedFrame frame = MakeIndexedFrame(index);
    SaveArea(index, frame);
    DrawSubImage(index, frame);
}

// A negative count acts as 0; shrinking keeps the earliest states.
void TGifCompositor::SetKeptStates(int count) {
    FMaxStates = static_cast<size_t>(std::max(count, 0));
    if (FStates.size() > FMaxStates)
        FStates.resize(FMaxStates);
}

// The nearest kept state before index, else the background before frame 0.
void TGifCompositor::StartBefore(int index) {
    auto state = std::find_if(FStates.rbegin(), FStates.rend(),
                              [index](const TKeptState& s) { return s.Frame <= index; });
    if (state == FStates.rend()) {
        Restart();
        return;
    }
    FCurrentFrame = state->Frame;
    FCanvas = state->Canvas;
    FCanvasMask = state->Mask;
    FSaved = state->Saved;
}

// Every FStateInterval-th frame; when the states would outnumber the limit,
// the interval doubles and every other state goes.
void TGifCompositor::KeepState() {
    if (FMaxStates == 0 || FCurrentFrame == 0 || FCurrentFrame % FStateInterval != 0)
        return;
    // After a rewind, frames at or before the last kept one are drawn again; skipping them keeps
    // the list free of duplicates and in order.
    if (!FStates.empty() && FStates.back().Frame >= FCurrentFrame)
        return;
    if (FStates.size() == FMaxStates) {
        FStateInterval *= 2;
        const int interval = FStateInterval;
        std::erase_if(FStates, [interval](const TKeptState& s) { return s.Frame % interval != 0; });
        if (FCurrentFrame % FStateInterval != 0 || FStates.size() == FMaxStates)
            return;
    }
    FStates.push_back({FCurrentFrame, FCanvas, FCanvasMask, FSaved});
}

// The slot is filled on first use, so the preparer runs once per frame here. The reference stays
// valid because the vector is never resized after construction.
const TIndexedFrame& TGifCompositor::CachedFrame(int index) {
    auto& slot = FFrameCache[static_cast<size_t>(index)];
    if (!slot)
        slot = MakeIndexedFrame(index);
    return *slot;
}

TIndexedFrame TGifCompositor::MakeIndexedFrame(int index) {
    TGIFSubImage& frame = FGif.GetImage(index);
    if (FPreparer)
        FPreparer(frame);
    TIndexedFrame indexed;
    indexed.Bounds = frame.ScreenRect();
    // Points into the GIF frame's own table, so the indexed frame is usable only while that frame
    // exists.
    indexed.Colors = &frame.Colors();
    indexed.TransparentIndex = frame.Transparent() ? frame.TransparentIndex() : -1;
    return indexed;
}

// Only a disposal-3 frame's area is saved, and only until it is disposed of.
void TGifCompositor::SaveArea(int index, const TIndexedFrame& frame) {
    if (FGif.GetImage(index).DisposalEx() != 3) {
        FSaved.FrameIndex = -1;
        return;
    }
    FSaved.FrameIndex = index;
    FSaved.Rect = frame.Bounds;
    FSaved.Pixels = CopyOut(FCanvas, frame.Bounds);
    FSaved.Mask = CopyOut(FCanvasMask, frame.Bounds);
    FSaved.WholeMask.reset();
    if (frame.TransparentIndex < 0 && !AllOpaque(FCanvasMask))
        FSaved.WholeMask = FCanvasMask;
}

// The whole mask goes back first, then the rectangle is copied over it. Clearing FSaved makes a
// second disposal of the same frame do nothing.
void TGifCompositor::RestoreArea() {
    if (FSaved.WholeMask)
        FCanvasMask = *FSaved.WholeMask;
    CopyBitmap(FCanvas, FSaved.Rect.Left, FSaved.Rect.Top, FSaved.Pixels, nullptr);
    CopyIn(FCanvasMask, FSaved.Rect, FSaved.Mask);
    FSaved = TGifSavedArea{};
}

// Pixels that damaged data left undecoded are not drawn: the canvas keeps what
// it had there.
void TGifCompositor::DrawSubImage(int index, const TIndexedFrame& frame) {
    const TRect& r = frame.Bounds;
    const auto& colors = *frame.Colors;
    const int width = r.Width();
    // Valid only until the GIF layer is asked for pixels again.
    const TGIFDecodedFrame& decoded = std::as_const(FGif).GetImage(index).Decoded();
    for (int y = 0; y < r.Height(); ++y) {
        const uint8_t* indices = decoded.Indices.data() + static_cast<size_t>(y) * width;
        // Each canvas pixel is handled as one 32-bit value, matching the 4-byte rows used by
        // CopyOut.
        auto* canvas = reinterpret_cast<uint32_t*>(FCanvas.ScanLine(r.Top + y)) + r.Left;
        uint8_t* mask = FCanvasMask.ScanLine(r.Top + y) + r.Left;
        const int drawn = decoded.DecodedInRow(y, width);
        if (frame.TransparentIndex < 0) {
            for (int x = 0; x < drawn; ++x)
                canvas[x] = colors[indices[x]];
            continue;
        }
        for (int x = 0; x < drawn; ++x) {
            if (indices[x] == frame.TransparentIndex)
                continue;
            canvas[x] = colors[indices[x]];
            mask[x] = 0;
        }
    }
    // An opaque frame makes the whole canvas opaque, not only its rectangle.
    if (frame.TransparentIndex < 0)
        FCanvasMask.Fill(0);
}

std::unique_ptr<TBitmap> MakeCopySubBitmap(TGIFSubImage& frame, bool /*drawCopy*/) {
    // Both ways of the copy give the same 32-bit picture here; the flag stays for
    // callers.
    const TBitmap& source = frame.GetBitmap();
    return std::make_unique<TBitmap>(source);
}

// Null when the frame has no mask, which CopyBitmap receives as a plain copy.
std::unique_ptr<TMask> MakeCopySubMask(TGIFSubImage& frame) {
    const TMask* mask = frame.Mask();
    return mask ? std::make_unique<TMask>(*mask) : nullptr;
}

// A frame restored to the previous picture after it was shown cannot start the
// composition of a later frame: what it restores was drawn before it.
int FindPriorFullImage(TGIFImage& gif, int index) {
    for (int i = index; i >= 1; --i) {
        TGIFSubImage& frame = gif.GetImage(i);
        if (!IsFull(gif, frame) || (i < index && frame.DisposalEx() == 3))
            continue;
        const TGIFSubImage& prior = gif.GetImage(i - 1);
        if (!frame.Transparent() || (IsFull(gif, prior) && prior.DisposalEx() == 2))
            return i;
    }
    return 0;
}

// Replays frames from FindPriorFullImage up to index onto a bitmap filled with color. Disposal
// applies only to frames before index, since index is the one shown. An empty GIF gives the plain
// filled bitmap.
std::unique_ptr<TBitmap> MakeSubImagePreviewBmp(TGIFImage& gif, int index, TColor color) {
    auto bitmap = std::make_unique<TBitmap>(gif.Width(), gif.Height());
    bitmap->Fill(color);
    if (gif.GetCount() == 0)
        return bitmap;
    for (int b = FindPriorFullImage(gif, index); b <= index; ++b) {
        TGIFSubImage& frame = gif.GetImage(b);
        const TRect rect = frame.ScreenRect();
        const bool restores = b < index && frame.DisposalEx() == 3;
        // Taken before drawing, so a disposal-3 frame can put back what it covered.
        const TBitmap before = restores ? CopyOut(*bitmap, rect) : TBitmap();
        const auto pixels = MakeCopySubBitmap(frame, true);
        const auto mask = MakeCopySubMask(frame);
        CopyBitmap(*bitmap, rect.Left, rect.Top, *pixels, mask.get());
        // Each frame's bitmap is released once it is copied, so a long replay holds at most one at
        // a time.
        frame.ReleaseBitmap();
        if (b < index && frame.DisposalEx() == 2)
            bitmap->FillRect(rect, color);
        if (restores)
            CopyBitmap(*bitmap, rect.Left, rect.Top, before, nullptr);
    }
    return bitmap;
}

} // namespace loopconv
