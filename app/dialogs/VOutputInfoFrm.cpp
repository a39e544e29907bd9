/*
 * Builds a modal dialog with five tabs and hands the task and project to each tab: on load each
 * tab reads its values, and on OK each tab writes them back. The Video tab's FormatChanged signal
 * feeds its format information into the Audio tab, so changing the format also changes the audio
 * choices. The constructor needs a fixed order: pages, then the check box and buttons, then
 * FormCreate, and only then LoadControls.
 */
#include "dialogs/VOutputInfoFrm.h"

#include "dialogs/DialogControls.h"
#include "dialogs/VOutputAudioTab.h"
#include "dialogs/VOutputImageTab.h"
#include "dialogs/VOutputLogoTab.h"
#include "dialogs/VOutputLoopTab.h"
#include "dialogs/VOutputVideoTab.h"
#include "project/AxProj.h"
#include "widgets/SknButton.h"

#include <QCheckBox>
#include <QTabWidget>

namespace loopconv {

namespace {

constexpr int kClientWidth = 462;
constexpr int kClientHeight = 377;

} // namespace

TVOutputInfoForm::TVOutputInfoForm(TAxProj& project, TAxTask& task, QWidget* owner)
    : TBaseUIForm(owner, {kClientWidth, kClientHeight}), FProject(project), FTask(task) {
    setObjectName("VOutputInfoForm");
    SetCaption(QStringLiteral("Output setting"));
    // The pages have to exist before LoadControls runs at the end of the constructor, because it
    // reads values into every tab.
    CreatePages();
    cbxApplyAll =
        NewCheckBox(this, "cbxApplyAll", QStringLiteral("Apply to all tasks"), {26, 333, 180, 23});
    // The OK and Cancel buttons share the check box's row at y 333, so all three sit below the
    // page control, which ends at 48 + 265 = 313.
    btnOkMe->move(276, 333);
    btnCancelMe->move(364, 333);
    FormCreate();
    LoadControls();
}

void TVOutputInfoForm::CreatePages() {
    PageControl1 = NewPageControl(this, "PageControl1", {26, 48, 409, 265});
    FVideoTab = new TVOutputVideoTab(PageControl1);
    FAudioTab = new TVOutputAudioTab(PageControl1);
    FImageTab = new TVOutputImageTab(PageControl1);
    FLogoTab = new TVOutputLogoTab(PageControl1);
    FLoopTab = new TVOutputLoopTab(PageControl1);
    PageControl1->addTab(FVideoTab, QStringLiteral("Video"));
    PageControl1->addTab(FAudioTab, QStringLiteral("Audio"));
    PageControl1->addTab(FImageTab, QStringLiteral("Image"));
    PageControl1->addTab(FLogoTab, QStringLiteral("Logo"));
    PageControl1->addTab(FLoopTab, QStringLiteral("Loop"));
    PageControl1->setCurrentIndex(0);
    // Only a format the user picks takes this path; passing true makes the Audio tab reset its
    // encoder, channels and rates to the new format's defaults.
    connect(FVideoTab, &TVOutputVideoTab::FormatChanged, this,
            [this] { FAudioTab->ApplyFormat(FVideoTab->FormatInfo(), true); });
}

void TVOutputInfoForm::LoadControls() {
    FVideoTab->Load(FTask);
    // The Video tab is loaded first so that FormatInfo already describes the task's own format.
    // Passing false fills in only the encoder list without defaults, so the Load that follows can
    // select the task's stored audio values from that list.
    FAudioTab->ApplyFormat(FVideoTab->FormatInfo(), false);
    FAudioTab->Load(FTask);
    FImageTab->Load(FTask);
    FLogoTab->Load(FProject);
    FLoopTab->Load(FTask);
}

// The logo settings go to the project and every other setting goes to the task.
void TVOutputInfoForm::StoreControls() {
    FVideoTab->Store(FTask);
    FAudioTab->Store(FTask);
    FImageTab->Store(FTask);
    FLoopTab->Store(FTask);
    FLogoTab->Store(FProject);
    // Applying to all tasks comes after every tab has stored its values, so the other tasks
    // receive the values just edited.
    if (cbxApplyAll->isChecked())
        FProject.ApplyToAll(FTask, true);
}

// Only OK stores anything; every other way of closing leaves the task and the project as they
// were.
void TVOutputInfoForm::btnOkMeClick() {
    StoreControls();
    SetModalResult(mrOk);
}

bool ShowVideoOutputInfo(TAxTask& task, TAxProj& project, QWidget* owner) {
    // The form lives on the stack and holds references to the task and the project, so both have
    // to outlive ShowModal.
    TVOutputInfoForm form(project, task, owner);
    return form.ShowModal() == mrOk;
}

} // namespace loopconv
