#include "mainwindow/PreviewGif.h"

#include "GifCompositor.h"
#include "gifpak/GifImage.h"

#include <algorithm>

namespace loopconv {

namespace {

// Canvas states kept for stepping back: as many as fit this budget, within the bounds below.
constexpr qint64 kKeptStateBytes = 48LL << 20;
constexpr int kMinKeptStates = 4;
constexpr int kMaxKeptStates = 16;
// Behind the frame times by more than this (a modal dialog held the event loop), the
// animation goes on from now instead of racing to catch up.
constexpr qint64 kMaxLagMs = 250;

int KeptStatesFor(int width, int height) {
    const qint64 stateBytes = std::max<qint64>(1, qint64(width) * height * 5);
    return static_cast<int>(
        std::clamp<qint64>(kKeptStateBytes / stateBytes, kMinKeptStates, kMaxKeptStates));
}

} // namespace

TPreviewGif::TPreviewGif(QObject* parent) : QObject(parent) {
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TPreviewGif::ShowNextFrame);
}

TPreviewGif::~TPreviewGif() = default;

void TPreviewGif::Clear() {
    SetAnimate(false);
    FCompositor.reset();
    FGif.reset();
    FDrawable.clear();
    FBlank = TBitmap();
    FAnimationFrame = -1;
}

void TPreviewGif::LoadFromFile(const std::string& fileName) {
    Clear();
    auto gif = std::make_unique<TGIFImage>();
    // The engine's own animation switch stays off: this object times the frames.
    gif->SetAnimate(false);
    gif->LoadFromFile(fileName);
    for (int i = 0; i < gif->GetCount(); ++i)
        if (gif->GetImage(i).GetBounds(3) != 0 && gif->GetImage(i).GetBounds(4) != 0)
            FDrawable.push_back(i);
    FCompositor = std::make_unique<TGifCompositor>(*gif, gif->GetBackgroundColorEx());
    FCompositor->SetKeptStates(KeptStatesFor(gif->Width(), gif->Height()));
    FCompositor->InitGifBackup();
    FBlank = FCompositor->Canvas();
    FGif = std::move(gif);
}

int TPreviewGif::Width() const {
    return FGif ? FGif->Width() : 0;
}

int TPreviewGif::Height() const {
    return FGif ? FGif->Height() : 0;
}

TColor TPreviewGif::GetBackgroundColorEx() const {
    return FGif ? FGif->GetBackgroundColorEx() : 0;
}

int TPreviewGif::DelayMs(int n) const {
    const int delayCs = FGif->GetImage(FDrawable.at(static_cast<size_t>(n))).DelayEx();
    return std::clamp(delayCs, GIFMinimumDelay, GIFMaximumDelay) * GIFDelayExp;
}

const TBitmap& TPreviewGif::ComposeFrame(int n) {
    if (!FCompositor || n < 0 || n >= FrameCount())
        return FBlank;
    FCompositor->DrawUpTo(FDrawable[static_cast<size_t>(n)]);
    return FCompositor->Canvas();
}

void TPreviewGif::SetAnimate(bool on) {
    FTimer.stop();
    FPlaying = on && FrameCount() > 0;
    if (!FPlaying)
        return;
    FAnimationFrame = -1;
    FClock.start();
    FNextDueMs = 0;
    ShowNextFrame();
}

void TPreviewGif::ShowNextFrame() {
    if (!FPlaying)
        return;
    const bool wraps = FAnimationFrame + 1 >= FrameCount();
    FAnimationFrame = wraps ? 0 : FAnimationFrame + 1;
    if (wraps) {
        emit Loop();
        if (!FPlaying)
            return;
    }
    ComposeFrame(FAnimationFrame);
    emit Paint(FAnimationFrame);
    if (FPlaying)
        ScheduleAfter(FAnimationFrame);
}

// Frame times run on one clock from the start of play, so the time spent composing and
// drawing a frame is taken from its delay instead of adding to it.
void TPreviewGif::ScheduleAfter(int frame) {
    const qint64 now = FClock.elapsed();
    if (now - FNextDueMs > kMaxLagMs)
        FNextDueMs = now;
    FNextDueMs += DelayMs(frame);
    FTimer.start(static_cast<int>(std::max<qint64>(0, FNextDueMs - now)));
}

} // namespace loopconv
