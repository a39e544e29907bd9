#include "GifCompositor.h"

#include "gifpak/GifImage.h"

#include <cstring>
#include <utility>

namespace loopconv {

namespace {

TRect FrameRect(const TGIFSubImage& frame) {
    return frame.GetBoundsRect();
}

bool IsFull(const TGIFImage& gif, const TGIFSubImage& frame) {
    return frame.GetBounds(1) == 0 && frame.GetBounds(2) == 0 &&
           frame.GetBounds(3) == gif.Width() && frame.GetBounds(4) == gif.Height();
}

} // namespace

TGifCompositor::TGifCompositor(TGIFImage& gif, TColor background)
    : FGif(gif), FBackground(background), FFrameCache(static_cast<size_t>(gif.GetCount())) {}

void TGifCompositor::InitGifBackup() {
    FCanvas.SetSize(FGif.Width(), FGif.Height());
    FCanvasMask.SetSize(FGif.Width(), FGif.Height(), 1);
    ClearBackup({0, 0, FGif.Width(), FGif.Height()});
}

void TGifCompositor::ClearBackup(const TRect& rect) {
    FCanvas.FillRect(rect, FBackground);
    FCanvasMask.FillRect(rect, 1);
}

void TGifCompositor::Restart() {
    FCurrentFrame = -1;
    ClearBackup({0, 0, FGif.Width(), FGif.Height()});
}

void TGifCompositor::DisposeFrame(int index) {
    const TGIFSubImage& frame = FGif.GetImage(index);
    // Disposal 3 (restore to previous) is treated as 1: the canvas keeps the
    // frame.
    if (frame.DisposalEx() == 2)
        ClearBackup(FrameRect(frame));
}

void TGifCompositor::DrawNextSubImage() {
    if (FCurrentFrame >= 0)
        DisposeFrame(FCurrentFrame);
    ++FCurrentFrame;
    DrawSubImage(FCurrentFrame, CachedFrame(FCurrentFrame));
}

void TGifCompositor::DrawUpTo(int index) {
    if (index < FCurrentFrame)
        Restart();
    while (FCurrentFrame < index)
        DrawNextSubImage();
}

void TGifCompositor::DrawUncached(int index) {
    DrawSubImage(index, MakeIndexedFrame(index));
}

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
    indexed.Bounds = FrameRect(frame);
    indexed.Colors = &frame.Colors();
    indexed.TransparentIndex = frame.Transparent() ? frame.TransparentIndex() : -1;
    return indexed;
}

void TGifCompositor::DrawSubImage(int index, const TIndexedFrame& frame) {
    const TRect& r = frame.Bounds;
    const auto& colors = *frame.Colors;
    const int width = r.Width();
    // Valid only until the GIF layer is asked for indices again.
    const uint8_t* frameIndices = std::as_const(FGif).GetImage(index).Indices();
    for (int y = 0; y < r.Height(); ++y) {
        const uint8_t* indices = frameIndices + static_cast<size_t>(y) * width;
        auto* canvas = reinterpret_cast<uint32_t*>(FCanvas.ScanLine(r.Top + y)) + r.Left;
        uint8_t* mask = FCanvasMask.ScanLine(r.Top + y) + r.Left;
        if (frame.TransparentIndex < 0) {
            for (int x = 0; x < width; ++x)
                canvas[x] = colors[indices[x]];
            continue;
        }
        for (int x = 0; x < width; ++x) {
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

std::unique_ptr<TBitmap> MakeCopySubBitmap(TGIFSubImage& frame) {
    // One kind of copy only: drawing the frame and copying its pixels give the same
    // 32-bit picture here.
    const TBitmap& source = frame.GetBitmap();
    return std::make_unique<TBitmap>(source);
}

std::unique_ptr<TMask> MakeCopySubMask(TGIFSubImage& frame) {
    frame.GetBitmap();
    const TMask* mask = frame.Mask();
    if (!frame.Transparent() || !mask)
        return nullptr;
    return std::make_unique<TMask>(*mask);
}

int FindPriorFullImage(TGIFImage& gif, int index) {
    for (int i = index; i >= 1; --i) {
        TGIFSubImage& frame = gif.GetImage(i);
        if (!IsFull(gif, frame))
            continue;
        const TGIFSubImage& prior = gif.GetImage(i - 1);
        if (!frame.Transparent() || (IsFull(gif, prior) && prior.DisposalEx() == 2))
            return i;
    }
    return 0;
}

std::unique_ptr<TBitmap> MakeSubImagePreviewBmp(TGIFImage& gif, int index, TColor color) {
    auto bitmap = std::make_unique<TBitmap>(gif.Width(), gif.Height());
    bitmap->Fill(color);
    if (gif.GetCount() == 0)
        return bitmap;
    for (int b = FindPriorFullImage(gif, index); b <= index; ++b) {
        TGIFSubImage& frame = gif.GetImage(b);
        const auto pixels = MakeCopySubBitmap(frame);
        const auto mask = MakeCopySubMask(frame);
        CopyBitmap(*bitmap, frame.GetBounds(1), frame.GetBounds(2), *pixels, mask.get());
        frame.ReleaseBitmap();
        if (b < index && frame.DisposalEx() == 2)
            bitmap->FillRect(FrameRect(frame), color);
    }
    return bitmap;
}

} // namespace loopconv
