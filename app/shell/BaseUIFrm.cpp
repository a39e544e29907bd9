/*
 * Builds the common dialog on top of the frameless window base. The constructor sizes the dialog
 * to its design client size, then creates frame pictures, icon, caption label, window buttons and
 * the OK/Cancel pair, anchored to that size. ShowModal runs a local event loop that closeEvent
 * ends; the result comes from SetModalResult or defaults to mrCancel on any close without one.
 * Minimise, maximise and restore start hidden, which also disables maximising by double click on
 * the title until a dialog shows them.
 */
#include "shell/BaseUIFrm.h"

#include "shell/SkinArt.h"
#include "shell/UIUtils.h"
#include "widgets/Anchors.h"
#include "widgets/SkinImage.h"
#include "widgets/SknButton.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace loopconv {

namespace {

// Corner diameter in design pixels for the rounded outline.
constexpr int kCornerSize = 37;

} // namespace

TBaseUIForm::TBaseUIForm(QWidget* owner, QSize clientSize) : TBaseForm(owner) {
    // Replaces the flags set by the base constructor, so the frameless hint is given again here.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    // The frame is built at the dialog's own size, so its anchors hold from the start.
    resize(clientSize);
    // The frame's minimum, unless the dialog is designed smaller; a dialog sets its own after.
    setMinimumSize(std::min(164, clientSize.width()), std::min(333, clientSize.height()));
    CreateFrame();
    CreateButtons();
    SetRoundOutline(kCornerSize);
}

TBaseUIForm::~TBaseUIForm() = default;

void TBaseUIForm::CreateFrame() {
    std::tie(imgLeft, imgRight, imgTop, imgBottom, imgTopLeft, imgTopRight, imgBottomLeft,
             imgBottomRight) =
        NewChromeImages({"dialog", 11, 11, 32, 12, {23, 34}, {24, 34}, {23, 24}, {22, 24}}).Tuple();
    imgIco = NewSkinImage(this, "imgIco", "icon-16", {15, 8, 16, 16}, akTopLeft);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName("lblCaption");
    lblCaption->setFont(DesignFont(QStringLiteral("Arial"), 13, true));
    lblCaption->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    lblCaption->move(41, 8);
    // Without the height test, a press anywhere on the caption moves the window.
    BindTitleStrip(lblCaption, false);
}

void TBaseUIForm::CreateButtons() {
    const int w = width(), h = height();
    // At 500 wide the buttons start at 427, so the close button ends at 484.
    std::tie(btnMin, btnMax, btnRestore, btnCloseMe) = NewWindowButtons(w - 73).Tuple();
    btnOkMe =
        NewSkinButton(this, "btnOkMe", "button", {w - 182, h - 44, 71, 23}, akRight | akBottom);
    btnCancelMe =
        NewSkinButton(this, "btnCancelMe", "button", {w - 94, h - 44, 71, 23}, akRight | akBottom);
    btnOkMe->setText(QStringLiteral("OK"));
    btnCancelMe->setText(QStringLiteral("Cancel"));
    for (TsknButton* button : {btnOkMe, btnCancelMe})
        button->SetStretched(true);
    // While both maximise and restore are hidden, WindowStateChanged does nothing and
    // CanMaximiseByTitle returns false.
    btnMin->hide();
    btnMax->hide();
    btnRestore->hide();
    connect(btnOkMe, &TsknButton::clicked, this, [this] { btnOkMeClick(); });
    connect(btnCancelMe, &TsknButton::clicked, this, [this] { btnCancelMeClick(); });
}

void TBaseUIForm::SetCaption(const QString& caption) {
    lblCaption->setText(caption);
    lblCaption->adjustSize();
    setWindowTitle(caption);
}

int TBaseUIForm::ShowModal() {
    // Reset on each call, so a dialog shown again does not return its previous result.
    FModalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    CentreOnOwner();
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    FModalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    // Cleared after the loop, so a later close does not exit a loop that has already ended.
    FModalLoop = nullptr;
    hide();
    return FModalResult;
}

void TBaseUIForm::SetModalResult(int result) {
    FModalResult = result;
    // mrNone only stores the value and leaves the dialog open.
    if (result != mrNone)
        close();
}

void TBaseUIForm::CentreOnOwner() {
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = owner && owner->isVisible() ? owner->frameGeometry() : GetWorkArea();
    // Puts the dialog's centre on the centre of the owner's outer frame, or of the work area.
    move(area.center() - rect().center());
}

void TBaseUIForm::btnOkMeClick() {
    SetModalResult(mrOk);
}

void TBaseUIForm::btnCancelMeClick() {
    SetModalResult(mrCancel);
}

void TBaseUIForm::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_Escape && held == Qt::NoModifier) {
        close();
        return;
    }
    TBaseForm::keyPressEvent(event);
}

void TBaseUIForm::closeEvent(QCloseEvent* event) {
    if (FModalResult == mrNone)
        FModalResult = mrCancel;
    // Ending the loop lets ShowModal hide the dialog and return. Outside ShowModal the close just
    // proceeds.
    if (FModalLoop)
        FModalLoop->exit();
    event->accept();
}

void TBaseUIForm::LoadLanguage() {
    if (!UsesTranslation())
        return;
    const QString ok = LangText("CUI_TBaseUI3Form_btnOkMe");
    const QString cancel = LangText("CUI_TBaseUI3Form_btnCancelMe");
    // A missing key leaves the English caption in place.
    if (!ok.isEmpty())
        btnOkMe->setText(ok);
    if (!cancel.isEmpty())
        btnCancelMe->setText(cancel);
}

void TBaseUIForm::AdjustLayout() {
    // Runs after scaling: the frame pictures take their pictures' sizes, the icon and the title
    // row go back to the unscaled top offset 8, and the controls keep their scaled x.
    ArrangeChromeImages(imgLeft, imgRight, imgTop, imgBottom, imgTopLeft, imgTopRight,
                        imgBottomLeft, imgBottomRight);
    imgIco->move(15, 8);
    for (QWidget* control : {static_cast<QWidget*>(lblCaption), static_cast<QWidget*>(btnMin),
                             static_cast<QWidget*>(btnMax), static_cast<QWidget*>(btnCloseMe)})
        control->move(control->x(), 8);
    // Restore shares Max's spot, so it copies the scaled geometry.
    btnRestore->setGeometry(btnMax->geometry());
}

void TBaseUIForm::WindowStateChanged() {
    // Dialogs hide both buttons unless they let themselves be maximised.
    if (btnMax->isHidden() && btnRestore->isHidden())
        return;
    btnRestore->setVisible(IsMaximised());
    btnMax->setVisible(!IsMaximised());
}

bool TBaseUIForm::CanMaximiseByTitle() const {
    // True when a dialog has shown either button, letting the title double click follow it.
    return !btnMax->isHidden() || !btnRestore->isHidden();
}

} // namespace loopconv
