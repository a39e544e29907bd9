#pragma once

#include "project/AxTask.h"
#include "vidpak/VideoOutputInfo.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace loopconv {

class TColorEdit;

// The "Video" tab of the output settings: format with its encoder and frame rate lists, size,
// quality and bit rate, speed and background colour. The bit rate follows size, format,
// frame rate and quality unless the quality is "Custom".
class TVOutputVideoTab : public QWidget {
    Q_OBJECT
public:
    explicit TVOutputVideoTab(QWidget* parent);

    void Load(const TAxTask& task);
    void Store(TAxTask& task) const;
    // The selected format's lists and defaults.
    const TVideoOutputInfo& FormatInfo() const { return FInfo; }

signals:
    // The user chose another format; its defaults are applied here already.
    void FormatChanged();

private:
    void CreateFormatRows();
    void CreateSizeRow();
    void CreateQualityRow();
    void CreateSpeedAndBackgroundRows();
    void ConnectHandlers();

    // The selected format's encoder and frame rate lists, their defaults selected.
    void FillFormatLists();
    void cbVFChange();
    void cbSizeChange();
    void cbVQualityChange();
    void cbSpeedExit();
    void rbBKClick();
    void RecomputeBitrate();

    TVideoOutputInfo FInfo;
    // The task's source size, which the size choices multiply.
    TAxTask FSource;

    QComboBox* cbVF;
    QComboBox* cbVCoder;
    QComboBox* cbFPS;
    QComboBox* cbSize;
    QLineEdit* edtW;
    QLineEdit* edtH;
    QComboBox* cbVQuality;
    QLineEdit* edtBitrate;
    QComboBox* cbSpeed;
    QRadioButton* rbBKAudo;
    QRadioButton* rbBKCustom;
    TColorEdit* ceBK;
};

} // namespace loopconv
