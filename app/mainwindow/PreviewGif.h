#pragma once

#include "imaging/Bitmap.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace loopconv {

class TGIFImage;
class TGifCompositor;

// The GIF the preview player shows (`PreviewGif`): the engine's GIF image and compositor,
// animated by the file's frame delays. Frames are counted as the task counts them, leaving out
// frames of no width or height, which the conversion never shows either, and each is timed by
// its delay as the engine reads it, so that the preview and the video agree. Frames are
// composed incrementally on the one canvas; going back starts from the nearest of a few kept
// canvas states. Main thread only.
class TPreviewGif : public QObject {
    Q_OBJECT
public:
    explicit TPreviewGif(QObject* parent = nullptr);
    ~TPreviewGif() override;

    // Throws EConvertError; the previous GIF is gone either way.
    void LoadFromFile(const std::string& fileName);
    void Clear();

    int FrameCount() const { return static_cast<int>(FDrawable.size()); }
    int Width() const;
    int Height() const;
    TColor GetBackgroundColorEx() const;
    // Milliseconds frame n stays on screen.
    int DelayMs(int n) const;

    // Composes frame n (0-based among FrameCount()); n < 0, or a GIF without frames, gives
    // the background. The picture stays valid until the next call.
    const TBitmap& ComposeFrame(int n);

    // On: plays from the first frame, at once. Off: stops where it is.
    void SetAnimate(bool on);
    bool GetAnimate() const { return FPlaying; }

signals:
    // After each frame the animation composed; Canvas holds it.
    void Paint(int frame);
    // The last frame has been shown for its time and the first comes again.
    void Loop();

private:
    void ShowNextFrame();
    void ScheduleAfter(int frame);

    std::unique_ptr<TGIFImage> FGif;
    std::unique_ptr<TGifCompositor> FCompositor;
    std::vector<int> FDrawable; // GIF frame indices of the frames that are shown
    TBitmap FBlank;
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FNextDueMs = 0;
    int FAnimationFrame = -1;
    bool FPlaying = false;
};

} // namespace loopconv
