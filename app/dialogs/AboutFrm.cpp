/*
 * Builds the about box over the base form. The constructor lays out a banner with a version label,
 * a wrapped legal notice, two link labels and a centred maker line. After FormCreate it fills in
 * the build's version, the link texts and the maker line, and it loads the skin files last.
 * LoadSkin adds the banner's picture to the base skin. AdjustLayout re-centres the banner and pins
 * the version label to the banner's right edge, so the label follows wherever the banner lands.
 */
#include "dialogs/AboutFrm.h"

#include "shell/AxApp.h"
#include "shell/AxUIApp.h"
#include "shell/SkinArt.h"
#include "shell/UIUtils.h"
#include "widgets/LinkLabel.h"
#include "widgets/SkinImage.h"
#include "widgets/SknButton.h"

#include <QLabel>

namespace loopconv {

namespace {

constexpr int kClientWidth = 438;
constexpr int kClientHeight = 337;
// Gap between the version label's right edge and the banner's; with the banner at x 26 and 387
// wide and a label 50 wide, AdjustLayout puts the label at x 26 + 387 - 50 - 13 = 350.
constexpr int kVersionInset = 13;

constexpr const char* kLegalNotice =
    "Loopcast is protected by copyright law and international treaties. Copying or "
    "distributing it, or any part of it, without the maker's permission is not allowed.";
constexpr const char* kMakerNotice = "Copyright \u00a9 2026 Veyra Software. All rights reserved.";

} // namespace

TAboutForm::TAboutForm(QWidget* owner) : TBaseUIForm(owner, {kClientWidth, kClientHeight}) {
    setObjectName("AboutForm");
    SetCaption(QStringLiteral("About"));
    // The base frame's OK and Cancel pair is hidden, so the box returns no choice.
    btnOkMe->hide();
    btnCancelMe->hide();
    CreateBanner();
    CreateTexts();
    FormCreate();
    // The design text is replaced by the build's version and the label resized, so AdjustLayout
    // right-aligns the real width.
    lblVersion->setText(QStringLiteral("Ver %1").arg(QStringLiteral(LOOPCAST_VERSION)));
    lblVersion->adjustSize();
    FillLinks();
    Label5->setText(QString::fromUtf8(kMakerNotice));
    LoadSkinFiles();
}

void TAboutForm::CreateBanner() {
    Image1 = NewSkinImage(this, "Image1", "about-banner", {26, 45, 387, 85}, 0);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName("lblVersion");
    lblVersion->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 12, true));
    lblVersion->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblVersion->setText(QStringLiteral("Ver 2.0.0")); // the design's text, for the layout
    // Only y is kept from this place; AdjustLayout recomputes x from the banner.
    lblVersion->move(347, 54);
    lblVersion->adjustSize();
}

void TAboutForm::CreateTexts() {
    Label6 = new QLabel(QString::fromUtf8(kLegalNotice), this);
    Label6->setObjectName("Label6");
    Label6->setWordWrap(true);
    Label6->setFont(DesignFont(QStringLiteral("Arial"), 13));
    Label6->setStyleSheet(QStringLiteral("color: black;"));
    Label6->setGeometry(32, 152, 372, 53);
    Label6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ulblHp = new TLinkLabel(this, "ulblHp");
    ulblBuy = new TLinkLabel(this, "ulblBuy");
    for (TLinkLabel* link : {ulblHp, ulblBuy})
        link->setFont(DesignFont(QStringLiteral("Arial"), 12));
    // x 0 is provisional: FillLinks centres both links once their text gives them a width.
    ulblHp->move(0, 228);
    ulblBuy->move(0, 251);
    Label5 = new QLabel(this);
    Label5->setObjectName("Label5");
    Label5->setFont(DesignFont(QStringLiteral("Arial"), 12, true));
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setGeometry(16, 293, 405, 16);
}

void TAboutForm::FillLinks() {
    const TApp& app = App();
    ulblHp->setText(QStringLiteral("Support: ") +
                    QString::fromStdString(TApp::StripUrlQuery(app.GetSupportUrl())));
    ulblHp->SetUrl(QString::fromStdString(app.GetSupportUrl()));
    ulblHp->adjustSize();
    ulblBuy->setText(QStringLiteral("Purchase: ") +
                     QString::fromStdString(TApp::StripUrlQuery(app.GetPurchaseUrl())));
    ulblBuy->adjustSize();
    // The purchase link is fitted to the banner's width before centring, because
    // CentreHorizontally uses the width the link ends with.
    FitLinkText(ulblBuy, Image1->width());
    ulblBuy->SetUrl(QString::fromStdString(app.GetPurchaseUrl()));
    CentreHorizontally(ulblHp);
    CentreHorizontally(ulblBuy);
}

void TAboutForm::CentreHorizontally(QWidget* control) {
    // Integer centring inside the form: a 200-pixel control in the 438-pixel form lands at x 119,
    // and y is kept.
    control->move((width() - control->width()) / 2, control->y());
}

void TAboutForm::LoadSkin() {
    TBaseUIForm::LoadSkin();
    UIApp().LoadSkinPicture(Image1);
}

void TAboutForm::AdjustLayout() {
    TBaseUIForm::AdjustLayout();
    CentreHorizontally(Image1);
    lblVersion->adjustSize();
    lblVersion->move(Image1->x() + Image1->width() - lblVersion->width() - kVersionInset,
                     lblVersion->y());
}

} // namespace loopconv
