#pragma once

#include "project/AxProj.h"
#include "shell/BaseFrm.h"

#include <memory>

class QLabel;
class QMenu;
class QSplitter;

namespace loopconv {

class TConvertControl;
class TFileDropTarget;
class TOutputPanel;
class TPreviewPlayer;
class TSkinImage;
class TTaskListView;
class TsknButton;

// The main window: its own skinned frame, title bar and toolbar, the task area (task list
// left, preview right), the output panel and the conversion control below. Owns the project
// for the whole run; the regions are collaborators it creates and places.
class TMainForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    // Saves the configuration, then frees the project (waiting for a running worker).
    ~TMainForm() override;

    TAxProj& Project() { return *FProject; }
    TTaskListView* TaskList() const { return pnlLeft; }
    bool Converting() const;

    // The unattended conversion of the file named on the command line.
    void RunCommandLine();
    // Another instance was started: bring this window to the front.
    void ActivateFromOtherInstance();
    // Files handed over by a file manager (--add) or another instance: added as dropped
    // files are, unless a conversion runs.
    void AddFilesFromOutside(const QStringList& names);
    // SIGINT, SIGTERM or SIGHUP: the run is cancelled as Stop would and the program ends
    // with 128 + signal.
    void StopBySignal(int signal);

    bool GetResizeBorders(TResizeBorders& borders) const override;

public slots:
    void btnHelpClick();
    void About1Click();

protected:
    void AdjustLayout() override;
    void WindowStateChanged() override;
    void closeEvent(QCloseEvent* event) override;
    // Centred on the screen's work area the first time it is shown.
    void showEvent(QShowEvent* event) override;
    // False while a conversion runs and the user keeps it going.
    bool FormCloseQuery();

private:
    void CreateFrame();
    void CreateTitleBar();
    void CreateToolbar();
    void CreateTaskArea();
    void CreateHelpMenu();
    TsknButton* NewToolButton(const char* name, const char* art, int left, const QString& hint);

    std::unique_ptr<TAxProj> FProject;
    TSkinImage* imgLeft;
    TSkinImage* imgRight;
    TSkinImage* imgTop;
    TSkinImage* imgBottom;
    TSkinImage* imgTopLeft;
    TSkinImage* imgTopRight;
    TSkinImage* imgBottomLeft;
    TSkinImage* imgBottomRight;
    TSkinImage* logoAM;
    QLabel* lblTitle;
    TsknButton* btnMin;
    TsknButton* btnMax;
    TsknButton* btnRestore;
    TsknButton* btnCloseMe;
    TsknButton* btnAdd;
    TsknButton* btnRemove;
    TsknButton* btnRemoveAll;
    TsknButton* btnUp;
    TsknButton* btnDown;
    TSkinImage* imgSeparator;
    TsknButton* btnOption;
    TsknButton* btnHelp;
    QSplitter* pnlClient;
    TTaskListView* pnlLeft;
    TPreviewPlayer* pnlRight;
    TOutputPanel* FOutputPanel;
    TConvertControl* FConvertControl;
    QMenu* pmHelp;
    TFileDropTarget* FDropTarget = nullptr;
    bool FShownOnce = false;
};

} // namespace loopconv
