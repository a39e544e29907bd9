#pragma once

#include "mainwindow/TaskRows.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace loopconv {

class TAxProj;
struct TAxTask;
class TVideoFormatCombo;
class TsknButton;

// The bottom panel of the main window: shows the current task's output settings (the
// defaults without a task) and stores every edit at once: output folder and "Use input
// path" for the project, the title for the current task, the video and image formats and
// quality for every selected row. Anchored to the window's bottom-left corner; its controls
// sit at their design places, relative to the panel's top at kDesignTop.
class TOutputPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignTop = 360;
    static constexpr int kDesignWidth = 690;
    static constexpr int kDesignHeight = 120;

    TOutputPanel(TAxProj& project, const TTaskRows& rows, QWidget* parent);

    // Whether a conversion runs; the panel stays disabled then.
    void SetConvertingQuery(std::function<bool()> converting) {
        FConverting = std::move(converting);
    }
    // The dialogs behind "More info..." and "Options" (the per-task settings and the default
    // options unless replaced); each returns true when it closed with OK.
    void SetTaskInfoDialog(std::function<bool(TAxTask&)> dialog) {
        FTaskInfoDialog = std::move(dialog);
    }
    void SetOptionsDialog(std::function<bool()> dialog) { FOptionsDialog = std::move(dialog); }

    void SetupVideoLayout();
    void ShowTask(TAxTask* task);
    void EnablePanel(bool on);
    // Stores one control's value (or, with none, everything a run needs) into the task.
    void SavePanelToTask(TAxTask* task, QWidget* control);
    void ApplyToSelected(QWidget* control);

    // Re-places the rows for the window's client height (screens not at 96 pixels per inch).
    void AdjustLayout(int clientHeight);
    TsknButton* ExtractButton() const { return btnExtract; }
    bool BatchExtract() const;

public slots:
    void edtOutputChange();
    void edtOutputButtonClick();
    void cbxUseInputClick();
    void btnTargetClick();
    void edtTitleChange();
    void cbVFChange();
    void btnTaskInfoClick();
    // The default options dialog ("Options" button and menu entry).
    void acOptionExecute();

private:
    QLabel* NewLabel(const char* name, const QString& caption, int left, int windowTop);
    TsknButton* NewTextButton(const char* name, const QString& caption, const QRect& design);
    void CreateOutputRow();
    void CreateTitleRow();
    void CreateFormatRow();
    void CreateHiddenValues();
    void ConnectHandlers();
    void ShowDefaults();
    void ShowExtension(const TAxTask* task);
    // A top in window coordinates of the design, as a top inside the panel.
    static int PanelTop(int windowTop) { return windowTop - kDesignTop; }

    TAxProj& FProject;
    TTaskRows FRows;
    std::function<bool()> FConverting;
    std::function<bool(TAxTask&)> FTaskInfoDialog;
    std::function<bool()> FOptionsDialog;
    QLabel* lblOutput;
    QLineEdit* edtOutput;
    TsknButton* btnTarget;
    QLabel* lblSWFTitle;
    QLineEdit* edtTitle;
    QLabel* lblExt;
    QCheckBox* cbxUseInput;
    TsknButton* btnTaskInfo;
    QLabel* lblSWFSize;
    TVideoFormatCombo* cbVF;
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
