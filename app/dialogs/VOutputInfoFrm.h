#pragma once

#include "shell/BaseUIFrm.h"

class QCheckBox;
class QTabWidget;

namespace loopconv {

class TAxProj;
struct TAxTask;
class TVOutputAudioTab;
class TVOutputImageTab;
class TVOutputLogoTab;
class TVOutputLoopTab;
class TVOutputVideoTab;

// "Output setting": every conversion setting of one task and the project's logo, on the tabs
// "Video", "Audio", "Image", "Logo" and "Loop". Loads silently when created; OK stores into
// the task and the project (and, with "Apply to all tasks", into every task); Cancel, the
// close button and Escape change nothing.
class TVOutputInfoForm : public TBaseUIForm {
    Q_OBJECT
public:
    TVOutputInfoForm(TAxProj& project, TAxTask& task, QWidget* owner = nullptr);

protected:
    void btnOkMeClick() override;

private:
    void CreatePages();
    void LoadControls();
    void StoreControls();

    TAxProj& FProject;
    TAxTask& FTask;
    QTabWidget* PageControl1;
    TVOutputVideoTab* FVideoTab;
    TVOutputAudioTab* FAudioTab;
    TVOutputImageTab* FImageTab;
    TVOutputLogoTab* FLogoTab;
    TVOutputLoopTab* FLoopTab;
    QCheckBox* cbxApplyAll;
};

// Shows the task's output settings modally over `owner`; true when the user left with OK
// (the task and project then hold the new settings).
bool ShowVideoOutputInfo(TAxTask& task, TAxProj& project, QWidget* owner);

} // namespace loopconv
