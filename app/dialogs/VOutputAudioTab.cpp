/*
 * Shows and edits a task's audio settings on one page: an optional background music file with
 * looping, plus the encoder, channel count, bitrate and sample rate inside the music group.
 * ApplyFormat refills the encoder list from a video format's info and can reset the other values
 * to its defaults. Load copies a task into the controls without emitting signals, and Store reads
 * them back. Encoder items show a readable label and carry the FFmpeg encoder name as data, which
 * is what gets selected and stored.
 */
#include "dialogs/VOutputAudioTab.h"

#include "dialogs/DialogControls.h"
#include "dialogs/DialogText.h"
#include "shell/UIUtils.h"
#include "vidpak/VideoOutputInfo.h"
#include "widgets/ButtonEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <utility>

namespace loopconv {

namespace {

// Up to six digits, so a rate of at most 999999 Hz can be typed.
constexpr int kSampleRateDigits = 6;
const QString kMusicFilter = QStringLiteral("Audio File (*.mp3 *.wav *.wma)");

// The audio encoders are FFmpeg encoder names; the list shows what they write.
constexpr std::array<std::pair<const char*, const char*>, 5> kAudioEncoderLabels{{
    {"libmp3lame", "MP3"},
    {"aac", "AAC"},
    {"ac3", "AC-3"},
    {"mp2", "MP2"},
    {"wmav2", "WMA 2"},
}};

QString AudioEncoderLabel(const QString& codec) {
    for (const auto& [name, label] : kAudioEncoderLabels)
        if (codec == QLatin1String(name))
            return QString::fromLatin1(label);
    // An encoder the table lacks is shown by its own name.
    return codec;
}

} // namespace

TVOutputAudioTab::TVOutputAudioTab(QWidget* parent) : QWidget(parent) {
    setObjectName("tsAudio");
    CreateMusicRows();
    CreateEncodingRows();
    // Tied after both sets of rows exist, so every control in gbMusic follows the box.
    EnableWithCheckBox(cbxMusic, gbMusic);
}

void TVOutputAudioTab::CreateMusicRows() {
    cbxMusic = NewCheckBox(this, "cbxMusic", QStringLiteral("Background music"), {14, 10, 200, 22});
    gbMusic = NewGroupBox(this, "gbMusic", QString(), {10, 36, 383, 140});
    NewRowLabel(gbMusic, "lblMusic", QStringLiteral("Music file"), {12, 14, 76, 22});
    edtMusic = NewFileEdit(gbMusic, "edtMusic", {90, 14, 280, 22},
                           QStringLiteral("Select background music"), kMusicFilter);
    cbxLoop = NewCheckBox(gbMusic, "cbxLoop", QStringLiteral("Loop"), {90, 42, 120, 22});
}

void TVOutputAudioTab::CreateEncodingRows() {
    NewRowLabel(gbMusic, "lblACoder", QStringLiteral("Encoder"), {12, 72, 76, 22});
    cbACoder = NewComboBox(gbMusic, "cbACoder", {90, 72, 110, 22});
    NewRowLabel(gbMusic, "lblChannel", QStringLiteral("Channels"), {206, 72, 56, 22});
    cbChannel =
        NewComboBox(gbMusic, "cbChannel", {262, 72, 108, 22}, {"Single Channel", "Double Channel"});
    NewRowLabel(gbMusic, "lblAudioBitrate", QStringLiteral("Bitrate"), {12, 102, 76, 22});
    edtAudioBitrate = NewNumberEdit(gbMusic, "edtAudioBitrate", {90, 102, 70, 22}, kKbpsDigits);
    NewRowLabel(gbMusic, "lblAudioKbps", QStringLiteral("kbps"), {164, 102, 30, 22});
    NewRowLabel(gbMusic, "lblSampleRate", QStringLiteral("Sample rate"), {214, 102, 60, 22});
    edtSampleRate = NewNumberEdit(gbMusic, "edtSampleRate", {276, 102, 70, 22}, kSampleRateDigits);
    NewRowLabel(gbMusic, "lblHz", QStringLiteral("hz"), {350, 102, 20, 22});
}

void TVOutputAudioTab::ApplyFormat(const TVideoOutputInfo& info, bool withDefaults) {
    {
        const QSignalBlocker silence(cbACoder);
        // Cleared and refilled under the blocker, so the rebuild emits no index changes; adding
        // the first item still makes that item current.
        cbACoder->clear();
        for (const QString& codec : ItemsOfList(info.AvailableAudioEncoder))
            cbACoder->addItem(AudioEncoderLabel(codec), codec);
    }
    // When the default encoder is not in the list, the first item, if any, stays selected.
    SelectAudioEncoder(info.DefAudioEncoder);
    if (!withDefaults)
        return;
    // Channel counts map to indices one lower: a default of 2 selects index 1, "Double Channel".
    SetValueSilently(cbChannel, info.DefChannelCount - 1);
    SetValueSilently(edtAudioBitrate, KbpsText(info.DefAudioBitrate));
    SetValueSilently(edtSampleRate, QString::number(info.DefAudioSampleRate));
}

void TVOutputAudioTab::SelectAudioEncoder(const std::string& codec) {
    const int index = cbACoder->findData(QString::fromStdString(codec));
    if (index >= 0)
        SetValueSilently(cbACoder, index);
}

void TVOutputAudioTab::Load(const TAxTask& task) {
    const bool music = !task.MusicFile.empty();
    SetValueSilently(edtMusic, QString::fromStdString(task.MusicFile));
    SetValueSilently(cbxMusic, music);
    // Needed because the silent checkbox set emits no toggled signal for EnableWithCheckBox's
    // handler.
    EnableChildren(gbMusic, music);
    SetValueSilently(cbxLoop, task.MusicLoop);
    SelectAudioEncoder(task.AudioEncoder);
    // Clamped to the list: 0 channels selects index 0, and 6 selects index 1.
    SetValueSilently(cbChannel, std::clamp(task.Channels - 1, 0, cbChannel->count() - 1));
    SetValueSilently(edtAudioBitrate, KbpsText(task.AudioBitrate));
    SetValueSilently(edtSampleRate, QString::number(task.SampleRate));
}

void TVOutputAudioTab::Store(TAxTask& task) const {
    // An unchecked box clears the path, so the next Load shows the music as off.
    task.MusicFile = cbxMusic->isChecked() ? edtMusic->text().toStdString() : std::string();
    task.MusicLoop = cbxLoop->isChecked();
    task.AudioBitrate = BpsFromKbpsText(edtAudioBitrate->text());
    // The item's data, not its label, is stored; with no item selected this gives an empty name.
    task.AudioEncoder = cbACoder->currentData().toString().toStdString();
    task.SampleRate = StrToIntDef(edtSampleRate->text(), 0);
    // Index 0 is one channel and index 1 is two.
    task.Channels = cbChannel->currentIndex() + 1;
}

} // namespace loopconv
