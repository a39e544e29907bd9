#pragma once

#include "project/AxTask.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace loopconv {

class TButtonEdit;
class TVideoOutputInfo;

// The "Audio" tab of the output settings: background music, its loop and how it is encoded.
// Everything but the music switch sits in a group that the switch enables.
class TVOutputAudioTab : public QWidget {
    Q_OBJECT
public:
    explicit TVOutputAudioTab(QWidget* parent);

    // The format's audio encoders; with defaults also its encoder, channels, bit rate and
    // sample rate (a format change), without them only the default encoder (loading).
    void ApplyFormat(const TVideoOutputInfo& info, bool withDefaults);
    void Load(const TAxTask& task);
    // An unchecked music switch stores no music file, whatever the edit still shows.
    void Store(TAxTask& task) const;

private:
    void CreateMusicRows();
    void CreateEncodingRows();
    void SelectAudioEncoder(const std::string& codec);

    QCheckBox* cbxMusic;
    QGroupBox* gbMusic;
    TButtonEdit* edtMusic;
    QCheckBox* cbxLoop;
    QComboBox* cbACoder;
    QComboBox* cbChannel;
    QLineEdit* edtAudioBitrate;
    QLineEdit* edtSampleRate;
};

} // namespace loopconv
