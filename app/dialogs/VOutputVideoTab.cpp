/*
 * Edits the video side of one task's output and keeps the derived values in step with the user's
 * choices. FInfo holds the selected format's encoder list, frame rate list, defaults and bit rate
 * rule, and FSource holds the task's source size for the size presets. Changing the format, size,
 * frame rate or quality updates the dependent controls and recomputes the bit rate from FInfo,
 * unless the quality is "Custom". Load sets controls silently, so loading recomputes nothing, and
 * ConnectHandlers runs last in the constructor so that building the controls triggers no handlers.
 */
#include "dialogs/VOutputVideoTab.h"

#include "dialogs/DialogControls.h"
#include "dialogs/DialogText.h"
#include "project/TaskHelpers.h"
#include "shell/UIUtils.h"
#include "widgets/ColorEdit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace loopconv {

namespace {

// This is the frame rate used whenever the frame rate text is not a number, both when computing
// the bit rate and when storing.
constexpr int kDefaultFrameRate = 25;
constexpr int kSizeDigits = 5;

// TColor keeps red in the low byte, green in the next and blue in the third; for example 0x0080FF
// gives red 255, green 128 and blue 0.
QColor ColorOf(TColor color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// This is the inverse of ColorOf: it packs the colour back with red lowest and leaves the top byte
// 0.
TColor TColorOf(const QColor& color) {
    return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// Rounds up to the next multiple of 4 using integer division: 321 gives (324 / 4) * 4 = 324, while
// 320 stays 320.
int RoundUpTo4(int value) {
    return (value + 3) / 4 * 4;
}

} // namespace

TVOutputVideoTab::TVOutputVideoTab(QWidget* parent) : QWidget(parent) {
    setObjectName("tsVideo");
    CreateFormatRows();
    CreateSizeRow();
    CreateQualityRow();
    CreateSpeedAndBackgroundRows();
    // The format list is filled before FInfo is set, so FInfo describes whatever format the list
    // starts on.
    FillVideoFormatCombo(cbVF);
    FInfo.SetVideoFormat(static_cast<TVideoFormat>(GetSelectedVideoFormat(cbVF)));
    // The encoder and frame rate lists depend on FInfo, so they can only be filled once FInfo
    // knows the format.
    FillFormatLists();
    ConnectHandlers();
}

void TVOutputVideoTab::CreateFormatRows() {
    NewRowLabel(this, "lblVF", QStringLiteral("Video format"), {14, 14, 84, 22});
    cbVF = NewComboBox(this, "cbVF", {100, 14, 288, 22});
    cbVF->setMaxVisibleItems(16);
    NewRowLabel(this, "lblVCoder", QStringLiteral("Encoder"), {14, 44, 84, 22});
    cbVCoder = NewComboBox(this, "cbVCoder", {100, 44, 120, 22});
    NewRowLabel(this, "lblFPS", QStringLiteral("Frame rate"), {236, 44, 62, 22});
    cbFPS = NewComboBox(this, "cbFPS", {300, 44, 88, 22});
}

void TVOutputVideoTab::CreateSizeRow() {
    NewRowLabel(this, "lblSize", QStringLiteral("Size"), {14, 74, 84, 22});
    cbSize = NewComboBox(this, "cbSize", {100, 74, 120, 22},
                         {"1/4 Original size", "1/2 Original size", "Original size",
                          "2x Original size", "3x Original size", "Custom"});
    edtW = NewNumberEdit(this, "edtW", {236, 74, 64, 22}, kSizeDigits);
    QLabel* times = NewRowLabel(this, "lblX", QStringLiteral("x"), {300, 74, 24, 22});
    times->setAlignment(Qt::AlignCenter);
    edtH = NewNumberEdit(this, "edtH", {324, 74, 64, 22}, kSizeDigits);
}

void TVOutputVideoTab::CreateQualityRow() {
    NewRowLabel(this, "lblVQuality", QStringLiteral("Quality"), {14, 104, 84, 22});
    cbVQuality =
        NewComboBox(this, "cbVQuality", {100, 104, 120, 22}, {"Low", "Middle", "High", "Custom"});
    NewRowLabel(this, "lblBitrate", QStringLiteral("Bitrate"), {236, 104, 62, 22});
    edtBitrate = NewNumberEdit(this, "edtBitrate", {300, 104, 56, 22}, kKbpsDigits);
    NewRowLabel(this, "lblKbps", QStringLiteral("kbps"), {360, 104, 30, 22});
}

void TVOutputVideoTab::CreateSpeedAndBackgroundRows() {
    NewRowLabel(this, "lblSpeed", QStringLiteral("Speed"), {14, 134, 84, 22});
    cbSpeed = NewComboBox(this, "cbSpeed", {100, 134, 120, 22},
                          {"Keep Original", "20%", "50%", "150%", "200%", "300%"}, true);
    NewRowLabel(this, "lblBK", QStringLiteral("Background"), {14, 164, 84, 22});
    rbBKAudo = NewRadioButton(this, "rbBKAudo", QStringLiteral("Auto"), {100, 164, 60, 22});
    rbBKCustom = NewRadioButton(this, "rbBKCustom", QStringLiteral("Custom"), {166, 164, 66, 22});
    auto* group = new QButtonGroup(this);
    group->addButton(rbBKAudo);
    group->addButton(rbBKCustom);
    rbBKAudo->setChecked(true);
    ceBK = new TColorEdit(this, "ceBK");
    ceBK->setGeometry(236, 165, 64, 20);
    ceBK->setToolTip(QStringLiteral("Background colour"));
}

void TVOutputVideoTab::ConnectHandlers() {
    const auto changed = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(cbVF, changed, this, &TVOutputVideoTab::cbVFChange);
    connect(cbSize, changed, this, &TVOutputVideoTab::cbSizeChange);
    connect(cbVQuality, changed, this, &TVOutputVideoTab::cbVQualityChange);
    connect(cbFPS, changed, this, &TVOutputVideoTab::RecomputeBitrate);
    connect(edtW, &QLineEdit::editingFinished, this, &TVOutputVideoTab::RecomputeBitrate);
    connect(edtH, &QLineEdit::editingFinished, this, &TVOutputVideoTab::RecomputeBitrate);
    connect(cbSpeed->lineEdit(), &QLineEdit::editingFinished, this, &TVOutputVideoTab::cbSpeedExit);
    connect(rbBKAudo, &QRadioButton::toggled, this, &TVOutputVideoTab::rbBKClick);
}

void TVOutputVideoTab::FillFormatLists() {
    // The signal blockers keep clearing and refilling the lists from firing handlers; cbFPS is
    // connected to RecomputeBitrate and would otherwise run against a half-built list.
    const QSignalBlocker silenceEncoders(cbVCoder);
    const QSignalBlocker silenceRates(cbFPS);
    cbVCoder->clear();
    cbVCoder->addItems(ItemsOfList(FInfo.AvailableVideoEncoder));
    cbFPS->clear();
    cbFPS->addItems(ItemsOfList(FInfo.AvailableFPS));
    SetValueSilently(cbVCoder, QString::fromStdString(FInfo.DefVideoEncoder));
    SetValueSilently(cbFPS, QString::fromStdString(FInfo.DefFPS));
}

void TVOutputVideoTab::Load(const TAxTask& task) {
    // Only the source size is copied; cbSizeChange uses FSource to work out the preset sizes.
    FSource.SrcWidth = task.SrcWidth;
    FSource.SrcHeight = task.SrcHeight;
    SelectVideoFormat(cbVF, task.VideoFormat);
    // The format is selected and the lists refilled before the task's encoder is selected, because
    // refilling selects the format's default encoder and would replace the task's choice.
    FInfo.SetVideoFormat(static_cast<TVideoFormat>(GetSelectedVideoFormat(cbVF)));
    FillFormatLists();
    SetValueSilently(cbVCoder, QString::fromStdString(task.VideoEncoder));
    SetValueSilently(cbVQuality, static_cast<int>(task.VideoQuality));
    SetValueSilently(edtBitrate, KbpsText(task.VideoBitrate));
    // The bit rate field can only be typed into while the quality is "Custom"; for the other
    // qualities RecomputeBitrate writes it.
    edtBitrate->setEnabled(task.VideoQuality == kQualityCustom);
    // Width and height are set even for preset sizes, so the fields show the stored size rather
    // than one computed from the source.
    SetValueSilently(edtW, QString::number(task.Width));
    SetValueSilently(edtH, QString::number(task.Height));
    SetValueSilently(cbSize, static_cast<int>(task.SizeMode));
    edtW->setEnabled(task.SizeMode == kSizeCustom);
    edtH->setEnabled(task.SizeMode == kSizeCustom);
    SelectOrAddItem(cbFPS, QString::number(task.FrameRate));
    ceBK->SetSelectedColor(ColorOf(task.BKColor));
    SetValueSilently(rbBKAudo, task.AutoBKColor);
    SetValueSilently(rbBKCustom, !task.AutoBKColor);
    ceBK->setEnabled(!task.AutoBKColor);
    SetValueSilently(cbSpeed, SpeedText(task.Speed));
}

void TVOutputVideoTab::Store(TAxTask& task) const {
    // The format is read from the list selection, so a format changed in the dialog is stored
    // together with its own encoder list.
    task.VideoFormat = static_cast<uint8_t>(GetSelectedVideoFormat(cbVF));
    task.VideoEncoder = cbVCoder->currentText().toStdString();
    task.VideoQuality = static_cast<uint8_t>(cbVQuality->currentIndex());
    task.VideoBitrate = BpsFromKbpsText(edtBitrate->text());
    // A width or height field that is empty or holds no number stores 0.
    task.Width = StrToIntDef(edtW->text(), 0);
    task.Height = StrToIntDef(edtH->text(), 0);
    task.SizeMode = static_cast<uint8_t>(cbSize->currentIndex());
    // A frame rate that is not a number, such as empty text, stores 25.
    task.FrameRate = StrToIntDef(cbFPS->currentText(), kDefaultFrameRate);
    task.AutoBKColor = rbBKAudo->isChecked();
    task.BKColor = TColorOf(ceBK->SelectedColor());
    task.Speed = ParseSpeedText(cbSpeed->currentText());
}

// The order matters here: FInfo changes first, then the lists are refilled from it, then
// FormatChanged lets listeners such as the Audio tab read the new FInfo, and last the bit rate is
// recomputed with the new format's rule.
void TVOutputVideoTab::cbVFChange() {
    FInfo.SetVideoFormat(static_cast<TVideoFormat>(GetSelectedVideoFormat(cbVF)));
    FillFormatLists();
    emit FormatChanged();
    RecomputeBitrate();
}

// Any size choice, "Custom" included, rewrites the width and height from the source size, and only
// "Custom" leaves them open for typing.
void TVOutputVideoTab::cbSizeChange() {
    const auto mode = static_cast<uint8_t>(cbSize->currentIndex());
    edtW->setEnabled(mode == kSizeCustom);
    edtH->setEnabled(mode == kSizeCustom);
    // "Custom" starts from the source size too.
    const TImageSize size = CalcOutputSize(FSource, mode, false);
    edtW->setText(QString::number(size.Width));
    edtH->setText(QString::number(size.Height));
    RecomputeBitrate();
}

void TVOutputVideoTab::cbVQualityChange() {
    edtBitrate->setEnabled(cbVQuality->currentIndex() == kQualityCustom);
    RecomputeBitrate();
}

// The bit rate is computed from the size rounded up to multiples of 4, the frame rate and the
// quality, using the format's rule in FInfo.
void TVOutputVideoTab::RecomputeBitrate() {
    const int quality = cbVQuality->currentIndex();
    // A "Custom" quality keeps the typed bit rate; an index of -1, meaning nothing is selected,
    // has no quality to compute from.
    if (quality == kQualityCustom || quality < 0)
        return;
    // For example, 321 x 241 is computed as 324 x 244.
    const int width = RoundUpTo4(StrToIntDef(edtW->text(), 0));
    const int height = RoundUpTo4(StrToIntDef(edtH->text(), 0));
    const int frameRate = StrToIntDef(cbFPS->currentText(), kDefaultFrameRate);
    const int bitrate = FInfo.VBitrate(width, height, frameRate, static_cast<TVQuality>(quality));
    edtBitrate->setText(KbpsText(bitrate));
}

// Parsing the typed speed and writing it back shows the value that Store will save in the list's
// own text form.
void TVOutputVideoTab::cbSpeedExit() {
    cbSpeed->setEditText(SpeedText(ParseSpeedText(cbSpeed->currentText())));
}

// The colour picker can only be used while "Custom" is checked; this runs on each toggle of
// "Auto".
void TVOutputVideoTab::rbBKClick() {
    ceBK->setEnabled(rbBKCustom->isChecked());
}

} // namespace loopconv
