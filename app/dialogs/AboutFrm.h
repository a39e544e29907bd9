#pragma once

#include "shell/BaseUIFrm.h"

class QLabel;

namespace loopconv {

class TLinkLabel;
class TSkinImage;

// The about box: banner with the version, the support and purchase links (shown without
// their query part, opened in full), a legal notice and the maker's line. Closed by its close
// button or Escape; it has no result.
class TAboutForm : public TBaseUIForm {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* owner = nullptr);

protected:
    void LoadSkin() override;
    void AdjustLayout() override;

private:
    void CreateBanner();
    void CreateTexts();
    void FillLinks();
    void CentreHorizontally(QWidget* control);

    TSkinImage* Image1;
    QLabel* lblVersion;
    QLabel* Label6;
    TLinkLabel* ulblHp;
    TLinkLabel* ulblBuy;
    QLabel* Label5;
};

} // namespace loopconv
