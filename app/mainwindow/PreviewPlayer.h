#pragma once

#include <QWidget>

class QLabel;

namespace loopconv {

class TSkinImage;
class TsknButton;

// The right half of the task area (`pnlRight`): the preview picture in its black panel and,
// under it, the player strip with play, pause, frame counter and frame steps.
class TPreviewPlayer : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewPlayer(QWidget* parent);

private:
    void CreatePreview();
    void CreatePlayerStrip();

    QLabel* lblPreview;
    QWidget* pnlPreview;
    TSkinImage* imgPreview;
    QWidget* pnlPlayerCtrl;
    TsknButton* btnPlay;
    TsknButton* btnPause;
    QLabel* lblFrame;
    TsknButton* btnPriorFrame;
    TsknButton* btnNextFrame;
};

} // namespace loopconv
