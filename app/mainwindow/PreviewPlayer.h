#pragma once

#include <QWidget>

class QLabel;

namespace loopconv {

struct TAxTask;
class TPreviewGif;
class TPreviewPicture;
class TsknButton;

// The right half of the task area (`pnlRight`): the preview picture in its panel and, under
// it, the player strip with play, pause, frame counter and frame steps. A GIF plays by its own
// frame delays; paused or stepped, it shows the frame the counter names, composed as the
// conversion composes it. Still images are shown as they are. Main thread only.
class TPreviewPlayer : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewPlayer(QWidget* parent);
    ~TPreviewPlayer() override;

    // Shows the task's input from its beginning; a file that can no longer be loaded empties
    // the player and reports its error.
    void LoadPreview(const TAxTask& task);
    void ClearPreview();

    int CurFrame() const { return FCurFrame; }
    int PreviewFrameCount() const { return FPreviewFrameCount; }

public slots:
    void btnPlayClick();
    void btnPauseClick();
    void btnPriorFrameClick();
    void btnNextFrameClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void customEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreatePreview();
    void CreatePlayerStrip();
    void LoadGif(const TAxTask& task);
    void LoadStill(const TAxTask& task);
    void ShowPreviewFrame();
    void StepTo(int frame);
    void UpdateFrameLabel();
    void UpdatePlayerButtons();
    void FitPreview();
    void OnPreviewPaint(int frame);
    void OnPreviewLoop();
    void PreviewEnd();
    void SetPanelColour(const QColor& colour);

    TPreviewGif* PreviewGif;
    int FCurFrame = -1;
    int FPreviewFrameCount = 0;
    int FPreviewWidth = 0;
    int FPreviewHeight = 0;
    bool FShowsGif = false;
    // Tells a posted end of a pass from one of an earlier play or task.
    int FPlayNumber = 0;

    QLabel* lblPreview;
    QWidget* pnlPreview;
    TPreviewPicture* imgPreview;
    QWidget* pnlPlayerCtrl;
    TsknButton* btnPlay;
    TsknButton* btnPause;
    QLabel* lblFrame;
    TsknButton* btnPriorFrame;
    TsknButton* btnNextFrame;
};

} // namespace loopconv
