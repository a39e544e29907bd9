#pragma once

#include "shell/BaseFrm.h"

class QEventLoop;
class QLabel;

namespace loopconv {

class TSkinImage;
class TsknButton;

// Modal results of a dialog.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

// The common dialog frame: white, rounded, a title strip of pictures with icon and caption,
// the window buttons and an OK/Cancel pair. Escape alone, the close button and Cancel close
// it with mrCancel. Derived dialogs give their design client size, set their caption, add
// their controls, then call FormCreate.
class TBaseUIForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TBaseUIForm(QWidget* owner = nullptr, QSize clientSize = {500, 400});
    ~TBaseUIForm() override;

    // Shows the dialog modally, centred on its owner, until it closes; returns its result.
    int ShowModal();
    int ModalResult() const { return FModalResult; }
    // A result other than mrNone closes the dialog with it.
    void SetModalResult(int result);
    void SetCaption(const QString& caption);
    // Centred on the owner's window, or on the work area without a visible owner.
    void CentreOnOwner();

protected:
    void LoadLanguage() override;
    void AdjustLayout() override;
    void WindowStateChanged() override;
    bool CanMaximiseByTitle() const override;

    virtual void btnOkMeClick();
    virtual void btnCancelMeClick();

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    TSkinImage* imgTop;
    TSkinImage* imgLeft;
    TSkinImage* imgRight;
    TSkinImage* imgBottom;
    TSkinImage* imgTopLeft;
    TSkinImage* imgTopRight;
    TSkinImage* imgBottomLeft;
    TSkinImage* imgBottomRight;
    TSkinImage* imgIco;
    QLabel* lblCaption;
    TsknButton* btnMin;
    TsknButton* btnMax;
    TsknButton* btnCloseMe;
    TsknButton* btnOkMe;
    TsknButton* btnCancelMe;
    TsknButton* btnRestore;

private:
    void CreateFrame();
    void CreateButtons();

    int FModalResult = mrNone;
    QEventLoop* FModalLoop = nullptr;
};

} // namespace loopconv
