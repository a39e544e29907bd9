/*
 * Edits the new-task defaults and the preview loop in one modal options dialog. The constructor
 * builds the controls inside one group box, runs FormCreate, fills the video-format list and
 * connects the change handlers. It ends with LoadConfig, whose silent setters copy the
 * configuration into the controls without firing those handlers. btnOkMeClick runs SaveConfig,
 * which reads every control back into the configuration and saves it, and then closes with mrOk;
 * every other way out leaves the configuration untouched.
 */
#include "dialogs/VOptionsFrm.h"

#include "dialogs/DialogControls.h"
#include "dialogs/DialogText.h"
#include "project/AxConfig.h"
#include "shell/MsgBox.h"
#include "shell/UIUtils.h"
#include "util/EngineError.h"
#include "util/FileUtils.h"
#include "widgets/ButtonEdit.h"
#include "widgets/Pickers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace loopconv {

namespace {

constexpr int kClientWidth = 461;
constexpr int kClientHeight = 331;

// The folder as stored: with its trailing delimiter. An empty folder stays empty rather
// than becoming "/", the file system's root.
std::string OutputFolderFromText(const QString& text) {
    // Spaces are trimmed first, so "  " counts as empty.
    const std::string folder = text.trimmed().toStdString();
    return folder.empty() ? folder : AddDirChar(folder);
}

} // namespace

TVOptionsForm::TVOptionsForm(QWidget* owner) : TBaseUIForm(owner, {kClientWidth, kClientHeight}) {
    setObjectName("VOptionsForm");
    SetCaption(QStringLiteral("Options"));
    CreateFormatRows();
    CreateOutputRows();
    cbxLoop = NewCheckBox(this, "cbxLoop", QStringLiteral("Preview loop"), {26, 287, 150, 23});
    FormCreate();
    // The list is filled after FormCreate and before LoadConfig, which selects a format from it.
    FillVideoFormatCombo(cbVF);
    connect(cbVQuality, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TVOptionsForm::cbVQualityChange);
    connect(rbInput, &QRadioButton::toggled, this, &TVOptionsForm::rbInputClick);
    connect(edtOutput, &TButtonEdit::ButtonClick, this, &TVOptionsForm::edtOutputButtonClick);
    // A double click opens the same folder picker as the button.
    connect(edtOutput, &TButtonEdit::DoubleClicked, this, &TVOptionsForm::edtOutputButtonClick);
    LoadConfig();
}

void TVOptionsForm::CreateFormatRows() {
    auto* group = NewGroupBox(this, "gbDefault", QStringLiteral("Default output setting"),
                              {20, 44, 421, 204});
    NewRowLabel(group, "lblVF", QStringLiteral("Video format"), {14, 24, 90, 22});
    cbVF = NewComboBox(group, "cbVF", {106, 24, 296, 22});
    cbVF->setMaxVisibleItems(16);
    NewRowLabel(group, "lblVQuality", QStringLiteral("Video quality"), {14, 54, 90, 22});
    cbVQuality =
        NewComboBox(group, "cbVQuality", {106, 54, 100, 22}, {"Low", "Middle", "High", "Custom"});
    lblBitrate =
        NewRowLabel(group, "lblBitrate", QStringLiteral("Video bitrate"), {220, 54, 72, 22});
    edtBitrate = NewNumberEdit(group, "edtBitrate", {294, 54, 70, 22}, kKbpsDigits);
    edtBitrate->setText(QStringLiteral("0"));
    lblKbps = NewRowLabel(group, "lblKbps", QStringLiteral("kbps"), {368, 54, 30, 22});
    NewRowLabel(group, "lblFormat", QStringLiteral("Image format"), {14, 84, 90, 22});
    cbFormat = NewComboBox(group, "cbFormat", {106, 84, 100, 22}, {"Bitmap", "JPEG", "PNG"});
    NewRowLabel(group, "lblQuality", QStringLiteral("Image quality"), {220, 84, 72, 22});
    // Editable so that any number can be typed; ImageQualityFromText brings it into 1..100 on
    // saving.
    cbQuality = NewComboBox(group, "cbQuality", {294, 84, 70, 22},
                            {"100", "90", "85", "80", "70", "60"}, true);
}

void TVOptionsForm::CreateOutputRows() {
    // gbDefault comes from CreateFormatRows, so that must run first; otherwise findChild gives
    // null.
    auto* group = findChild<QGroupBox*>("gbDefault");
    NewRowLabel(group, "lblOutput", QStringLiteral("Output directory"), {14, 114, 90, 22});
    rbInput = NewRadioButton(group, "rbInput", QStringLiteral("Same as input .gif file"),
                             {106, 114, 260, 22});
    rbCustom = NewRadioButton(group, "rbCustom", QStringLiteral("Specified directory"),
                              {106, 138, 260, 22});
    // The group, owned by the form, makes the two buttons exclusive; rbCustom is the default until
    // LoadConfig checks rbInput.
    auto* choice = new QButtonGroup(this);
    choice->addButton(rbInput);
    choice->addButton(rbCustom);
    rbCustom->setChecked(true);
    edtOutput = NewButtonEdit(group, "edtOutput", {124, 164, 278, 22});
}

void TVOptionsForm::LoadConfig() {
    const TAxConfig& config = Config();
    SelectVideoFormat(cbVF, static_cast<int>(config.DefVideoFormat()));
    SetValueSilently(cbVQuality, static_cast<int>(config.DefVideoQuality()));
    // Called by hand because the silent setter emits no currentIndexChanged, so the bitrate row's
    // visibility would not follow.
    cbVQualityChange();
    SetValueSilently(edtBitrate, KbpsText(config.DefVideoBitrate()));
    SetValueSilently(cbFormat, static_cast<int>(config.DefImageFormat()));
    SetValueSilently(cbQuality, QString::number(config.DefImageQuality()));
    if (config.DefUseInputDir())
        SetValueSilently(rbInput, true);
    SetValueSilently(edtOutput, QString::fromStdString(config.DefOutputDir()));
    // Set directly for the same reason: setting rbInput silently does not run rbInputClick.
    edtOutput->setEnabled(!config.DefUseInputDir());
    SetValueSilently(cbxLoop, config.PreviewLoop());
}

void TVOptionsForm::SaveConfig() {
    TAxConfig& config = Config();
    config.SetDefVideoFormat(static_cast<TVideoFormat>(GetSelectedVideoFormat(cbVF)));
    // No selection (-1) is stored as the first quality.
    const int quality = std::max(cbVQuality->currentIndex(), 0);
    config.SetDefVideoQuality(static_cast<TVQuality>(quality));
    config.SetDefVideoBitrate(
        quality == static_cast<int>(TVQuality::vqCustom) ? BpsFromKbpsText(edtBitrate->text()) : 0);
    config.SetDefImageFormat(static_cast<TGPImageType>(std::max(cbFormat->currentIndex(), 0)));
    config.SetDefImageQuality(ImageQualityFromText(cbQuality->currentText()));
    config.SetDefUseInputDir(rbInput->isChecked());
    config.SetDefOutputDir(OutputFolderFromText(edtOutput->text()));
    // Written directly: a change of the preview loop alone is no new default for the tasks.
    config.SetPreviewLoop(cbxLoop->isChecked());
    // Only EConvertError is caught and shown; SaveConfig then returns normally, so btnOkMeClick
    // still closes with mrOk.
    try {
        config.Save(true);
    } catch (const EConvertError& error) {
        // The new defaults hold for this run; the user learns that they were not kept.
        MsgBox(error.what(), 1, 4, 1);
    }
}

void TVOptionsForm::btnOkMeClick() {
    SaveConfig();
    SetModalResult(mrOk);
}

void TVOptionsForm::cbVQualityChange() {
    const bool custom = cbVQuality->currentIndex() == static_cast<int>(TVQuality::vqCustom);
    for (QWidget* control : {static_cast<QWidget*>(lblBitrate), static_cast<QWidget*>(edtBitrate),
                             static_cast<QWidget*>(lblKbps)})
        control->setVisible(custom);
}

void TVOptionsForm::rbInputClick() {
    // Connected to rbInput's toggled signal. It fires both when rbInput is checked and when
    // rbCustom takes the check from it, so the edit follows either change.
    edtOutput->setEnabled(rbCustom->isChecked());
}

void TVOptionsForm::edtOutputButtonClick() {
    // While the output goes to the input's folder, no folder is asked for.
    if (!edtOutput->isEnabled())
        return;
    const QString folder =
        PickFolder(window(), QStringLiteral("Select output directory"), edtOutput->text());
    if (!folder.isEmpty())
        SetValueSilently(edtOutput, folder);
}

bool ShowVideoOptions(QWidget* owner) {
    TVOptionsForm form(owner);
    // The form lives on the stack and is destroyed once ShowModal returns.
    return form.ShowModal() == mrOk;
}

} // namespace loopconv
