/*
 * Shows a task's input in a preview panel and drives a GIF through a play, pause and frame-step
 * strip. LoadPreview chooses the GIF path or the still path, FitPreview sizes the picture to the
 * panel, and while the GIF animates its Paint and Loop signals move FCurFrame and the frame label.
 * FCurFrame, FPreviewFrameCount and FShowsGif are shared by every step and decide what the label
 * reads and which buttons are enabled. FPlayNumber rises on each load, clear and play, so
 * customEvent drops an end-of-pass event posted by an older pass.
 */
#include "mainwindow/PreviewPlayer.h"

#include "imaging/ImageFile.h"
#include "mainwindow/PreviewGif.h"
#include "mainwindow/PreviewPicture.h"
#include "project/AxConfig.h"
#include "project/AxTask.h"
#include "project/BaseProjMsgBox.h"
#include "shell/SkinArt.h"
#include "shell/UIUtils.h"
#include "util/ImageType.h"
#include "widgets/Anchors.h"
#include "widgets/SknButton.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>

#include <algorithm>
#include <exception>

namespace loopconv {

namespace {

// The widget's starting size; the children's fixed geometry below is laid out inside 341 x 281.
constexpr int kDesignWidth = 341;
constexpr int kDesignHeight = 281;
// WM_PREVIEW_END: the end of an animation pass, handled after the pass's notification.
constexpr int kPreviewEndMessage = 0x197C;
// The type is offset from QEvent::User, so it cannot clash with Qt's own event types.
const QEvent::Type kPreviewEndEvent = static_cast<QEvent::Type>(QEvent::User + kPreviewEndMessage);

// Carries the play number that was current when the pass ended, so customEvent can tell whether
// the event still belongs to the present play.
class TPreviewEndEvent : public QEvent {
public:
    explicit TPreviewEndEvent(int playNumber) : QEvent(kPreviewEndEvent), PlayNumber(playNumber) {}
    const int PlayNumber;
};

// TColor keeps red in the low byte, then green, then blue: 0x00FF8000 gives red 0, green 0x80 and
// blue 0xFF.
QColor ColourOf(TColor colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The largest size of the picture's aspect ratio within the box; pictures smaller than the
// box keep their own size, so small animations stay crisp.
QSize FillSize(int boxWidth, int boxHeight, int width, int height) {
    // Any empty size yields 0 x 0, so a picture with no known size gets no area.
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return {0, 0};
    // Example: in a 331 x 205 box, 662 x 410 scales by 0.5 to 331 x 205, while 100 x 50 keeps a
    // scale of 1.
    const double scale = std::min({1.0, double(boxWidth) / width, double(boxHeight) / height});
    // The floor of 1 keeps a very thin picture visible: 1000 x 1 in that box scales to 331 x 0,
    // which becomes 331 x 1.
    return {std::max(1, int(width * scale)), std::max(1, int(height * scale))};
}

} // namespace

TPreviewPlayer::TPreviewPlayer(QWidget* parent)
    : QWidget(parent), PreviewGif(new TPreviewGif(this)) {
    setObjectName("pnlRight");
    resize(kDesignWidth, kDesignHeight);
    // The panels and buttons must exist before the connections and the two updates below, which
    // read the buttons, the label and the GIF state.
    CreatePreview();
    CreatePlayerStrip();
    connect(PreviewGif, &TPreviewGif::Paint, this, &TPreviewPlayer::OnPreviewPaint);
    connect(PreviewGif, &TPreviewGif::Loop, this, &TPreviewPlayer::OnPreviewLoop);
    UpdatePlayerButtons();
    UpdateFrameLabel();
}

TPreviewPlayer::~TPreviewPlayer() {
    // PreviewGif is a child, so it is destroyed later, in the base destructor; disconnecting first
    // keeps its Paint and Loop from reaching this player's slots during teardown.
    PreviewGif->disconnect(this);
}

void TPreviewPlayer::CreatePreview() {
    lblPreview = new QLabel(QStringLiteral("Preview"), this);
    lblPreview->setObjectName("lblPreview");
    lblPreview->setFont(DesignFont(QStringLiteral("Arial"), 12));
    lblPreview->setStyleSheet(QStringLiteral("color: white;"));
    lblPreview->move(0, 8);
    lblPreview->adjustSize();
    pnlPreview = new QWidget(this);
    pnlPreview->setObjectName("pnlPreview");
    pnlPreview->setGeometry(0, 24, 333, 209);
    pnlPreview->setAutoFillBackground(true);
    SetPanelColour(Qt::black);
    SetAnchors(pnlPreview, akAll);
    // Lets eventFilter refit the picture whenever the panel is resized.
    pnlPreview->installEventFilter(this);
    imgPreview = new TPreviewPicture(pnlPreview);
}

void TPreviewPlayer::CreatePlayerStrip() {
    pnlPlayerCtrl = new QWidget(this);
    pnlPlayerCtrl->setObjectName("pnlPlayerCtrl");
    pnlPlayerCtrl->setGeometry(75, 242, 217, 24);
    SetAnchors(pnlPlayerCtrl, akLeft | akBottom);
    btnPlay = NewSkinButton(pnlPlayerCtrl, "btnPlay", "player-play", {8, 0, 35, 24}, akTopLeft);
    btnPause = NewSkinButton(pnlPlayerCtrl, "btnPause", "player-pause", {48, 0, 35, 24}, akTopLeft);
    lblFrame = new QLabel(pnlPlayerCtrl);
    lblFrame->setObjectName("lblFrame");
    lblFrame->setGeometry(88, 6, 41, 14);
    lblFrame->setAlignment(Qt::AlignCenter);
    lblFrame->setFont(DesignFont(QStringLiteral("Arial"), 11));
    lblFrame->setStyleSheet(QStringLiteral("color: white;"));
    btnPriorFrame =
        NewSkinButton(pnlPlayerCtrl, "btnPriorFrame", "player-prior", {136, 0, 35, 24}, akTopLeft);
    btnNextFrame =
        NewSkinButton(pnlPlayerCtrl, "btnNextFrame", "player-next", {176, 0, 35, 24}, akTopLeft);
    btnPlay->setToolTip(QStringLiteral("Play"));
    btnPause->setToolTip(QStringLiteral("Pause"));
    btnPriorFrame->setToolTip(QStringLiteral("Prior frame"));
    btnNextFrame->setToolTip(QStringLiteral("Next frame"));
    connect(btnPlay, &TsknButton::clicked, this, &TPreviewPlayer::btnPlayClick);
    connect(btnPause, &TsknButton::clicked, this, &TPreviewPlayer::btnPauseClick);
    connect(btnPriorFrame, &TsknButton::clicked, this, &TPreviewPlayer::btnPriorFrameClick);
    connect(btnNextFrame, &TsknButton::clicked, this, &TPreviewPlayer::btnNextFrameClick);
}

void TPreviewPlayer::SetPanelColour(const QColor& colour) {
    QPalette colours = pnlPreview->palette();
    colours.setColor(QPalette::Window, colour);
    pnlPreview->setPalette(colours);
}

// ---- Loading

void TPreviewPlayer::LoadPreview(const TAxTask& task) {
    // Raised first, so an end event still queued from the previous play no longer matches.
    ++FPlayNumber;
    FCurFrame = -1;
    // The task's own count and size are used until LoadGif reads the count from the file.
    FPreviewFrameCount = task.FrameCount;
    FPreviewWidth = task.SrcWidth;
    FPreviewHeight = task.SrcHeight;
    SetPanelColour(ColourOf(task.SrcBKColor));
    FShowsGif = task.FileKind == ikGIF;
    try {
        if (FShowsGif)
            LoadGif(task);
        else
            LoadStill(task);
    } catch (const std::exception& error) {
        // ClearPreview resets the state and updates the label and buttons itself, so the return
        // can skip the updates below.
        ClearPreview();
        ShowMessageBox(error.what(), QGuiApplication::applicationDisplayName().toStdString(), kMbOk,
                       kMbIconError);
        return;
    }
    UpdateFrameLabel();
    UpdatePlayerButtons();
}

void TPreviewPlayer::LoadGif(const TAxTask& task) {
    PreviewGif->LoadFromFile(task.SrcFile);
    // The file as it is now decides what can be stepped through.
    FPreviewFrameCount = PreviewGif->FrameCount();
    // The fit uses the task's width and height, not the file's.
    FitPreview();
    // FCurFrame is -1 at this point, so the first Paint brings the counter to frame 0.
    PreviewGif->SetAnimate(true);
}

void TPreviewPlayer::LoadStill(const TAxTask& task) {
    PreviewGif->Clear();
    imgPreview->SetPicture(LoadImageFile(task.SrcFile));
    FitPreview();
}

void TPreviewPlayer::ClearPreview() {
    ++FPlayNumber;
    PreviewGif->Clear();
    imgPreview->Clear();
    FShowsGif = false;
    FCurFrame = -1;
    FPreviewFrameCount = 0;
    UpdateFrameLabel();
    UpdatePlayerButtons();
}

// ---- Showing

void TPreviewPlayer::ShowPreviewFrame() {
    // Example: with 12 frames, -1 becomes 0 and 15 becomes 11.
    FCurFrame = std::min(std::max(FCurFrame, 0), FPreviewFrameCount - 1);
    imgPreview->SetPicture(PreviewGif->ComposeFrame(FCurFrame));
}

void TPreviewPlayer::UpdateFrameLabel() {
    // A single frame always reads "1 / 1"; otherwise a fresh load, with FCurFrame at -1, reads "0
    // / 12".
    if (FPreviewFrameCount == 1)
        lblFrame->setText(QStringLiteral("1 / 1"));
    else
        lblFrame->setText(QStringLiteral("%1 / %2").arg(FCurFrame + 1).arg(FPreviewFrameCount));
}

void TPreviewPlayer::UpdatePlayerButtons() {
    const bool animating = PreviewGif->GetAnimate();
    // Play and pause are never enabled together, and stepping works only on a paused GIF; a still
    // image disables all four buttons.
    btnPlay->setEnabled(FShowsGif && !animating);
    btnPause->setEnabled(FShowsGif && animating);
    btnPriorFrame->setEnabled(FShowsGif && !animating);
    btnNextFrame->setEnabled(FShowsGif && !animating);
}

void TPreviewPlayer::FitPreview() {
    // The box is 2 pixels narrower and 4 pixels lower than the panel, but the picture is centred
    // in the whole panel: a 100 x 50 picture in a 333 x 209 panel sits at (116, 79).
    const QSize size =
        FillSize(pnlPreview->width() - 2, pnlPreview->height() - 4, FPreviewWidth, FPreviewHeight);
    imgPreview->setGeometry((pnlPreview->width() - size.width()) / 2,
                            (pnlPreview->height() - size.height()) / 2, size.width(),
                            size.height());
}

// ---- Buttons

void TPreviewPlayer::btnPlayClick() {
    // The new play number drops any end event posted by the pass that was running, and the
    // restarted counter makes the first Paint read "1 / N".
    ++FPlayNumber;
    FCurFrame = -1;
    PreviewGif->SetAnimate(true);
    UpdatePlayerButtons();
}

void TPreviewPlayer::btnPauseClick() {
    // Once animation is off, OnPreviewPaint ignores frames, so the frame composed below matches
    // the label.
    PreviewGif->SetAnimate(false);
    ShowPreviewFrame();
    UpdateFrameLabel();
    UpdatePlayerButtons();
}

void TPreviewPlayer::btnNextFrameClick() {
    // At the last frame the target equals FCurFrame, so StepTo does nothing.
    StepTo(std::min(FCurFrame + 1, FPreviewFrameCount - 1));
}

void TPreviewPlayer::btnPriorFrameClick() {
    StepTo(std::max(FCurFrame - 1, 0));
}

void TPreviewPlayer::StepTo(int frame) {
    // Avoids composing the same frame again, for example when prior is pressed at frame 0.
    if (frame == FCurFrame)
        return;
    FCurFrame = frame;
    ShowPreviewFrame();
    UpdateFrameLabel();
}

// ---- Notifications of the animation

void TPreviewPlayer::OnPreviewPaint(int frame) {
    // Paints that arrive after a pause or an end are ignored, so they cannot move a stopped
    // counter.
    if (!PreviewGif->GetAnimate())
        return;
    // The counter counts paints since the pass began, capped at the last frame, while the picture
    // shows the frame the GIF reports.
    FCurFrame = std::min(FCurFrame + 1, FPreviewFrameCount - 1);
    imgPreview->SetPicture(PreviewGif->ComposeFrame(frame));
    UpdateFrameLabel();
}

void TPreviewPlayer::OnPreviewLoop() {
    // The next Paint starts the counter at 0 again.
    FCurFrame = -1;
    // Without looping, the stop is posted rather than done here, so it runs after the GIF's Loop
    // notification has returned; it is tagged with the present play number.
    if (!Config().PreviewLoop())
        QCoreApplication::postEvent(this, new TPreviewEndEvent(FPlayNumber));
}

void TPreviewPlayer::customEvent(QEvent* event) {
    if (event->type() != kPreviewEndEvent) {
        QWidget::customEvent(event);
        return;
    }
    // Only an event from the present play stops the preview; one from before a reload, a clear or
    // a new play is dropped.
    if (static_cast<TPreviewEndEvent*>(event)->PlayNumber == FPlayNumber)
        PreviewEnd();
}

void TPreviewPlayer::PreviewEnd() {
    // Stops on the last frame and shows it, with play enabled again for another pass.
    PreviewGif->SetAnimate(false);
    FCurFrame = FPreviewFrameCount - 1;
    ShowPreviewFrame();
    UpdateFrameLabel();
    UpdatePlayerButtons();
}

// ---- Layout

void TPreviewPlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Centres the strip across the widget and keeps its vertical position: a width of 341 and a
    // strip of 217 place it at x 62.
    pnlPlayerCtrl->move((width() - pnlPlayerCtrl->width()) / 2, pnlPlayerCtrl->y());
}

bool TPreviewPlayer::eventFilter(QObject* watched, QEvent* event) {
    // Only a panel resize with a picture shown refits, and the event still goes on to the base
    // filter.
    if (watched == pnlPreview && event->type() == QEvent::Resize && imgPreview->HasPicture())
        FitPreview();
    return QWidget::eventFilter(watched, event);
}

} // namespace loopconv
