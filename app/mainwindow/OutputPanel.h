#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace loopconv {

class TsknButton;

// The bottom panel of the main window: output folder, title, video format, image format and
// quality, and the image-extraction controls. Anchored to the window's bottom-left corner;
// its controls are placed as in the window design, relative to the panel's top at
// kDesignTop.
class TOutputPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignTop = 360;
    static constexpr int kDesignWidth = 690;
    static constexpr int kDesignHeight = 120;

    explicit TOutputPanel(QWidget* parent);

    // Re-places the rows for the window's client height (screens not at 96 pixels per inch).
    void AdjustLayout(int clientHeight);
    TsknButton* ExtractButton() const { return btnExtract; }

public slots:
    // The default options dialog ("Options" button and menu entry).
    void acOptionExecute();

private:
    QLabel* NewLabel(const char* name, const QString& caption, int left, int windowTop);
    TsknButton* NewTextButton(const char* name, const QString& caption, const QRect& design);
    void CreateOutputRow();
    void CreateTitleRow();
    void CreateFormatRow();
    void CreateHiddenValues();
    // A top in window coordinates of the design, as a top inside the panel.
    static int PanelTop(int windowTop) { return windowTop - kDesignTop; }

    QLabel* lblOutput;
    QLineEdit* edtOutput;
    TsknButton* btnTarget;
    QLabel* lblSWFTitle;
    QLineEdit* edtTitle;
    QLabel* lblExt;
    QCheckBox* cbxUseInput;
    TsknButton* btnTaskInfo;
    QLabel* lblSWFSize;
    QComboBox* cbVF;
    QLabel* lblImageFormat;
    QComboBox* cbFormat;
    QLabel* lblQuality;
    QComboBox* cbQuality;
    QCheckBox* cbxBatch;
    TsknButton* btnExtract;
    QComboBox* cbFPS;
    QLabel* lblFPS;
    QLabel* lblSize;
};

} // namespace loopconv
