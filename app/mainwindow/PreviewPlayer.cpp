#include "mainwindow/PreviewPlayer.h"

#include "shell/SkinArt.h"
#include "shell/UIUtils.h"
#include "widgets/Anchors.h"
#include "widgets/SkinImage.h"
#include "widgets/SknButton.h"

#include <QLabel>

namespace loopconv {

namespace {

constexpr int kDesignWidth = 341;
constexpr int kDesignHeight = 281;

} // namespace

TPreviewPlayer::TPreviewPlayer(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlRight");
    resize(kDesignWidth, kDesignHeight);
    CreatePreview();
    CreatePlayerStrip();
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
    QPalette black = pnlPreview->palette();
    black.setColor(QPalette::Window, Qt::black);
    pnlPreview->setPalette(black);
    SetAnchors(pnlPreview, akAll);
    imgPreview = NewSkinImage(pnlPreview, "imgPreview", {}, {0, 0, 333, 209}, akAll);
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
}

} // namespace loopconv
