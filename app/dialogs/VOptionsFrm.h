#pragma once

#include "shell/BaseUIFrm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace loopconv {

class TButtonEdit;

// "Options": the defaults new tasks receive (video format and quality, image format and
// quality, where output goes) and the preview loop. Edits the configuration directly and
// saves it on OK; Cancel, the close button and Escape leave it, and its file, as they were.
class TVOptionsForm : public TBaseUIForm {
    Q_OBJECT
public:
    // Loads the configuration into the controls.
    explicit TVOptionsForm(QWidget* owner = nullptr);

    // The configuration into the controls again.
    void LoadConfig();

protected:
    void btnOkMeClick() override;

private:
    void CreateFormatRows();
    void CreateOutputRows();
    void SaveConfig();
    void cbVQualityChange();
    void rbInputClick();
    void edtOutputButtonClick();

    QComboBox* cbVF;
    QComboBox* cbVQuality;
    QLabel* lblBitrate;
    QLineEdit* edtBitrate;
    QLabel* lblKbps;
    QComboBox* cbFormat;
    QComboBox* cbQuality;
    QRadioButton* rbInput;
    QRadioButton* rbCustom;
    TButtonEdit* edtOutput;
    QCheckBox* cbxLoop;
};

// Shows the options modally over `owner`; true when the user left with OK (the
// configuration is then saved). On false nothing in the configuration has changed.
bool ShowVideoOptions(QWidget* owner);

} // namespace loopconv
