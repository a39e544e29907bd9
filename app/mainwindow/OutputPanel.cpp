/*
 * Builds the main window's bottom panel of output settings and keeps it in step with the project
 * and the task rows. The constructor creates the rows of controls at their design places, connects
 * them, and sets the default dialogs. ShowTask fills the controls from a task, or from the
 * configuration defaults, through SetValueSilently. Edits flow the other way, each stored at once:
 * the folder and "Use input path" go to the project, the title to the current task, and format,
 * quality and frame rate to every selected or focused row through SavePanelToTask.
 * SetupVideoLayout and AdjustLayout re-place the controls after creation for the screen density
 * and the window's height.
 */
#include "mainwindow/OutputPanel.h"

#include "dialogs/VOptionsFrm.h"
#include "dialogs/VOutputInfoFrm.h"
#include "loopconv/FileUtils.h"
#include "loopconv/VideoFormat.h"
#include "mainwindow/MainMsgBox.h"
#include "mainwindow/VideoFormatCombo.h"
#include "project/AxConfig.h"
#include "project/AxProj.h"
#include "project/BaseProjMsgBox.h"
#include "project/TaskHelpers.h"
#include "shell/SkinArt.h"
#include "shell/UIUtils.h"
#include "widgets/Pickers.h"
#include "widgets/SknButton.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QUrl>

namespace loopconv {

namespace {

// White on the window colour; greyed while the panel is disabled.
const QString kWhiteText =
    QStringLiteral("QLabel, QCheckBox { color: white; }"
                   "QLabel:disabled, QCheckBox:disabled { color: #8fa0c0; }");

QString Text(const std::string& value) {
    return QString::fromStdString(value);
}

// Looks up the task's video format in the format table; btnTargetClick appends this text to the
// title to build the target file name.
QString ExtensionOf(const TAxTask& task) {
    return QString::fromUtf8(VideoFormatInfo(static_cast<int>(task.VideoFormat)).Ext);
}

// The typed number, or fallback when the text is not one.
int NumberOr(const QString& text, int fallback) {
    bool ok = false;
    // Trimmed first, so " 30 " gives 30, while "30fps" or "" fail toInt and give the fallback.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void OpenFolder(const QString& folder) {
    // The folder is passed as a local file URL, so the desktop opens it in its file manager.
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace

// The panel's top is kDesignTop (360) with a size of 690 by 120. The controls must all exist
// before ConnectHandlers wires them.
TOutputPanel::TOutputPanel(TAxProj& project, const TTaskRows& rows, QWidget* parent)
    : QWidget(parent), FProject(project), FRows(rows) {
    setObjectName("pnlOutput");
    setGeometry(0, kDesignTop, kDesignWidth, kDesignHeight);
    CreateOutputRow();
    CreateTitleRow();
    CreateFormatRow();
    CreateHiddenValues();
    ConnectHandlers();
    // window() is evaluated when the dialog opens, so the dialog's parent is whatever top-level
    // window holds the panel at that moment; the setters in the header can replace both lambdas.
    FTaskInfoDialog = [this](TAxTask& task) {
        return ShowVideoOutputInfo(task, FProject, window());
    };
    FOptionsDialog = [this] { return ShowVideoOptions(window()); };
}

// windowTop is in the design's window coordinates; PanelTop subtracts 360, so 379 becomes 19.
// adjustSize fits the width to the caption.
QLabel* TOutputPanel::NewLabel(const char* name, const QString& caption, int left, int windowTop) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setStyleSheet(kWhiteText);
    label->move(left, PanelTop(windowTop));
    label->adjustSize();
    return label;
}

TsknButton* TOutputPanel::NewTextButton(const char* name, const QString& caption,
                                        const QRect& design) {
    // The design rectangle is in window coordinates and is moved up by kDesignTop, so {345, 376,
    // ...} lands at 16 inside the panel.
    TsknButton* button = NewSkinButton(this, name, "button", design.translated(0, -kDesignTop), 0);
    button->setText(caption);
    button->SetStretched(true);
    return button;
}

void TOutputPanel::CreateOutputRow() {
    lblOutput = NewLabel("lblOutput", QStringLiteral("Output"), 31, 379);
    edtOutput = new QLineEdit(this);
    edtOutput->setObjectName("edtOutput");
    edtOutput->setGeometry(73, PanelTop(377), 265, 22);
    // The folder picker is an icon inside the line edit's right end; triggering it runs
    // edtOutputButtonClick.
    QAction* folderButton = edtOutput->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                                 QLineEdit::TrailingPosition);
    folderButton->setObjectName("edtOutputButton");
    folderButton->setToolTip(QStringLiteral("Select output directory"));
    connect(folderButton, &QAction::triggered, this, &TOutputPanel::edtOutputButtonClick);
    btnTarget = NewTextButton("btnTarget", QStringLiteral("Find target"), {345, 376, 71, 23});
}

void TOutputPanel::CreateTitleRow() {
    lblSWFTitle = NewLabel("lblSWFTitle", QStringLiteral("Title"), 44, 410);
    edtTitle = new QLineEdit(this);
    edtTitle->setObjectName("edtTitle");
    edtTitle->setGeometry(72, PanelTop(406), 89, 22);
    // Starts empty; ShowExtension fills it with the current task's extension.
    lblExt = NewLabel("lblExt", QString(), 166, 410);
    cbxUseInput = new QCheckBox(QStringLiteral("Use input path"), this);
    cbxUseInput->setObjectName("cbxUseInput");
    cbxUseInput->setStyleSheet(kWhiteText);
    cbxUseInput->setGeometry(238, PanelTop(412), 97, 17);
    btnTaskInfo = NewTextButton("btnTaskInfo", QStringLiteral("More info..."), {345, 407, 71, 23});
}

void TOutputPanel::CreateFormatRow() {
    lblSWFSize = NewLabel("lblSWFSize", QStringLiteral("Format"), 17, 444);
    cbVF = new TVideoFormatCombo(this);
    cbVF->setObjectName("cbVF");
    cbVF->setGeometry(72, PanelTop(441), 234, 22);
    cbVF->setMaxVisibleItems(12);
    lblImageFormat = NewLabel("lblImageFormat", QStringLiteral("Image"), 315, 444);
    cbFormat = new QComboBox(this);
    cbFormat->setObjectName("cbFormat");
    // The item order is the stored value: SavePanelToTask writes currentIndex into ImageFormat,
    // and ShowTask selects by that number.
    cbFormat->addItems({QStringLiteral("Bitmap"), QStringLiteral("JPEG"), QStringLiteral("PNG")});
    cbFormat->setGeometry(347, PanelTop(442), 61, 22);
    lblQuality = NewLabel("lblQuality", QStringLiteral("Quality"), 416, 444);
    cbQuality = new QComboBox(this);
    cbQuality->setObjectName("cbQuality");
    // Editable so that any number can be typed; SavePanelToTask parses it and falls back to 100.
    cbQuality->setEditable(true);
    cbQuality->addItems({"100", "90", "85", "80", "70", "60"});
    cbQuality->setGeometry(452, PanelTop(442), 47, 22);
    cbxBatch = new QCheckBox(QStringLiteral("Batch extract"), this);
    cbxBatch->setObjectName("cbxBatch");
    cbxBatch->setStyleSheet(kWhiteText);
    cbxBatch->setGeometry(511, PanelTop(420), 97, 17);
    btnExtract =
        NewTextButton("btnExtract", QStringLiteral("Extract image serial"), {511, 441, 105, 23});
}

void TOutputPanel::CreateHiddenValues() {
    cbFPS = new QComboBox(this);
    cbFPS->setObjectName("cbFPS");
    cbFPS->setEditable(true);
    cbFPS->addItems({"12", "24", "25", "30"});
    // Hidden, but its place in the format row is where the format box goes.
    cbFPS->setGeometry(72, PanelTop(442), 61, 22);
    cbFPS->hide();
    // lblFPS and lblSize share lblSWFSize's place at 444; SetupVideoLayout hides both, so only
    // "Format" shows there.
    lblFPS = NewLabel("lblFPS", QStringLiteral("FPS"), 17, 444);
    lblSize = NewLabel("lblSize", QStringLiteral("0 x 0"), 17, 444);
}

void TOutputPanel::ConnectHandlers() {
    // textEdited fires only on user typing, not on programmatic changes, so filling the field from
    // a task never rewrites the project's output folder.
    connect(edtOutput, &QLineEdit::textEdited, this, &TOutputPanel::edtOutputChange);
    connect(cbxUseInput, &QCheckBox::clicked, this, &TOutputPanel::cbxUseInputClick);
    connect(btnTarget, &TsknButton::clicked, this, &TOutputPanel::btnTargetClick);
    connect(edtTitle, &QLineEdit::textEdited, this, &TOutputPanel::edtTitleChange);
    connect(cbVF, &QComboBox::currentIndexChanged, this, &TOutputPanel::cbVFChange);
    connect(btnTaskInfo, &TsknButton::clicked, this, &TOutputPanel::btnTaskInfoClick);
    // acSaveCurrTaskExecute: the image settings and the frame rate go to every selected row.
    connect(cbFormat, &QComboBox::currentIndexChanged, this, [this] { ApplyToSelected(cbFormat); });
    // editTextChanged fires on each keystroke, so typing "90" stores 9 and then 90 into every
    // selected task.
    connect(cbQuality, &QComboBox::editTextChanged, this, [this] { ApplyToSelected(cbQuality); });
    connect(cbFPS, &QComboBox::editTextChanged, this, [this] { ApplyToSelected(cbFPS); });
}

// Switches the format row to the video layout, replacing the size and frame-rate controls with the
// video format box.
void TOutputPanel::SetupVideoLayout() {
    lblSize->hide();
    lblFPS->hide();
    cbFPS->hide();
    cbVF->show();
    lblSWFSize->setText(QStringLiteral("Format"));
    lblImageFormat->setText(QStringLiteral("Image"));
    // Other densities: the window's relayout placed the rows; these lefts fit its wider fonts.
    if (logicalDpiX() == 96) {
        lblImageFormat->move(315, lblImageFormat->y());
        cbFormat->move(347, cbFormat->y());
        lblQuality->move(416, lblQuality->y());
        cbQuality->setGeometry(452, cbQuality->y(), 47, cbQuality->height());
        // The format box takes the title field's left and sits one pixel above the hidden
        // frame-rate box.
        cbVF->setGeometry(edtTitle->x(), cbFPS->y() - 1, 234, cbVF->height());
    } else {
        lblImageFormat->move(382, lblImageFormat->y());
        cbFormat->setGeometry(425, cbFormat->y(), cbFormat->width() - 4, cbFormat->height());
        lblQuality->move(496, lblQuality->y());
        cbQuality->setGeometry(545, cbQuality->y(), 51, cbQuality->height());
        cbVF->setGeometry(edtTitle->x(), cbFPS->y() - 1, 293, cbVF->height());
        // These two are moved by 22 pixels from where they stand, unlike the absolute lefts above.
        cbxBatch->move(cbxBatch->x() + 22, cbxBatch->y());
        btnExtract->move(btnExtract->x() + 22, btnExtract->y());
    }
    // Sized again after the captions were set, so each label fits its text.
    for (QLabel* label : {lblImageFormat, lblSWFSize})
        label->adjustSize();
    FillVideoFormatCombo(cbVF);
}

bool TOutputPanel::BatchExtract() const {
    return cbxBatch->isChecked();
}

// The output folder shown comes from the project's GetOutputFolder for this task, not from a
// stored field.
void TOutputPanel::ShowTask(TAxTask* task) {
    if (task) {
        SetValueSilently(edtOutput, Text(FProject.GetOutputFolder(*task)));
        SetValueSilently(edtTitle, Text(task->Title));
        SetValueSilently(cbFPS, QString::number(task->FrameRate));
        SetValueSilently(cbFormat, static_cast<int>(task->ImageFormat));
        SetValueSilently(cbQuality, QString::number(task->ImageQuality));
        lblSize->setText(QStringLiteral("%1 x %2").arg(task->Width).arg(task->Height));
        ShowExtension(task);
        SelectVideoFormat(cbVF, task->VideoFormat);
    } else {
        ShowDefaults();
    }
    // "Use input path" is a project-wide flag, so it is shown whether or not there is a task.
    SetValueSilently(cbxUseInput, FProject.UseInputDir);
    // Enabled only with a task and while no conversion runs; an unset FConverting query counts as
    // not converting.
    EnablePanel(task && !(FConverting && FConverting()));
}

void TOutputPanel::ShowDefaults() {
    const TAxConfig& config = Config();
    // When the input folder is used there is no single folder to show, so the field is left empty.
    SetValueSilently(edtOutput, FProject.UseInputDir ? QString() : Text(FProject.OutputDir));
    SetValueSilently(edtTitle, QString());
    SetValueSilently(cbFPS, QString::number(config.DefFPS()));
    SetValueSilently(cbFormat, static_cast<int>(config.DefImageFormat()));
    SetValueSilently(cbQuality, QString::number(config.DefImageQuality()));
    lblSize->setText(QStringLiteral("0 x 0"));
    ShowExtension(nullptr);
}

void TOutputPanel::ShowExtension(const TAxTask* task) {
    // A null task shows no extension.
    lblExt->setText(task ? ExtensionOf(*task) : QString());
    lblExt->adjustSize();
}

void TOutputPanel::EnablePanel(bool on) {
    // The labels are disabled too, so kWhiteText's :disabled rule greys them. btnTarget is not in
    // the list and keeps its state.
    for (QWidget* control : std::initializer_list<QWidget*>{
             edtTitle, edtOutput, cbxUseInput, btnExtract, btnTaskInfo, cbxBatch, cbFPS, cbFormat,
             cbQuality, cbVF, lblSize, lblFPS, lblImageFormat, lblQuality, lblSWFSize, lblOutput,
             lblSWFTitle, lblExt})
        control->setEnabled(on);
}

void TOutputPanel::SavePanelToTask(TAxTask* task, QWidget* control) {
    // A null task is ignored, so callers may pass CurrentTask() unchecked.
    if (!task)
        return;
    // With no control, every field is stored. The title is stored only then, because title edits
    // reach only the current task, through edtTitleChange.
    const bool all = control == nullptr;
    if (all)
        task->Title = edtTitle->text().toStdString();
    if (all || control == cbFPS)
        task->FrameRate = NumberOr(cbFPS->currentText(), 25);
    if (all || control == cbFormat)
        task->ImageFormat = static_cast<uint8_t>(cbFormat->currentIndex());
    // The field has 8 bits: "300" keeps its low 8 bits, 44.
    if (all || control == cbQuality)
        task->ImageQuality = static_cast<uint8_t>(NumberOr(cbQuality->currentText(), 100) & 0xFF);
}

void TOutputPanel::ApplyToSelected(QWidget* control) {
    // Each selected row gets the value, or the focused row when none is selected.
    for (TAxTask* task : FRows.SelectedOrFocusedTasks())
        SavePanelToTask(task, control);
}

void TOutputPanel::edtOutputChange() {
    // Typing a folder turns "Use input path" off for the whole project.
    FProject.UseInputDir = false;
    FProject.OutputDir = AddDirChar(edtOutput->text().toStdString());
    SetValueSilently(cbxUseInput, false);
}

void TOutputPanel::edtOutputButtonClick() {
    const QString folder =
        PickFolder(this, QStringLiteral("Select output directory"), edtOutput->text());
    // An empty result means no folder was chosen, and nothing changes.
    if (folder.isEmpty())
        return;
    // The rest of the program expects the folder with its trailing delimiter.
    const std::string chosen = AddDirChar(folder.toStdString());
    FProject.OutputDir = chosen;
    FProject.UseInputDir = false;
    SetValueSilently(edtOutput, Text(chosen));
    SetValueSilently(cbxUseInput, false);
}

void TOutputPanel::cbxUseInputClick() {
    // After the flag changes, the field shows the folder that now applies: the task's folder, or
    // without a task, empty or the project folder.
    FProject.UseInputDir = cbxUseInput->isChecked();
    const TAxTask* task = FRows.CurrentTask();
    if (task)
        SetValueSilently(edtOutput, Text(FProject.GetOutputFolder(*task)));
    else
        SetValueSilently(edtOutput, FProject.UseInputDir ? QString() : Text(FProject.OutputDir));
}

void TOutputPanel::btnTargetClick() {
    const QString folder = edtOutput->text();
    // The target is folder + title + extension, e.g. "out/" + "clip" + the format's extension.
    // With an empty folder nothing opens.
    const QString target =
        Text(AddDirChar(folder.toStdString())) + edtTitle->text() + lblExt->text();
    // A file manager cannot be asked portably to select a file: its folder opens.
    if (!folder.isEmpty() && QFileInfo::exists(target))
        OpenFolder(QFileInfo(target).absolutePath());
    else if (!folder.isEmpty())
        OpenFolder(folder);
}

void TOutputPanel::edtTitleChange() {
    // Only the current task gets the title, so titles stay distinct across selected rows.
    if (TAxTask* task = FRows.CurrentTask())
        task->Title = edtTitle->text().toStdString();
}

void TOutputPanel::cbVFChange() {
    const int id = GetSelectedVideoFormat(cbVF);
    for (TAxTask* task : FRows.SelectedOrFocusedTasks()) {
        // The format is changed in place with the task's own video quality kept; then the output
        // values and the row's format column are refreshed. A task without a list row is skipped.
        SetVideoFormat(*task, static_cast<uint8_t>(id), task->VideoQuality, true);
        UpdateOutputValues(*task);
        if (QTreeWidgetItem* row = FRows.FindListItem(task))
            FRows.ShowFormat(row, *task);
    }
    const TAxTask* current = FRows.CurrentTask();
    ShowExtension(current);
    // A run start writes the hidden frame-rate field back: it must hold the format's rate.
    if (current)
        SetValueSilently(cbFPS, QString::number(current->FrameRate));
}

void TOutputPanel::btnTaskInfoClick() {
    TAxTask* task = FRows.CurrentTask();
    // Nothing is redisplayed unless there is a current task and the dialog closed with OK.
    if (!task || !FTaskInfoDialog || !FTaskInfoDialog(*task))
        return;
    ShowTask(task);
    FRows.RefreshFormatColumn();
}

void TOutputPanel::acOptionExecute() {
    TAxConfig& config = Config();
    const std::string suffix = config.DefOutputSuffix();
    // Cleared before the dialog, so afterwards Modified tells whether the dialog changed the
    // configuration.
    config.Modified = false;
    if (!FOptionsDialog || !FOptionsDialog())
        return;
    const bool converting = FConverting && FConverting();
    // Without a change, without tasks, or during a conversion, no prompt is shown.
    if (!config.Modified || FProject.Tasks.Count() == 0 || converting)
        return;
    if (MainMsgBox("Apply default setting to current output setting?", kMbYesNo,
                   kMbIconInformation) != kIdYes)
        return;
    // Whether the default output suffix differs from the one saved before the dialog is passed to
    // ApplyDefaults.
    FProject.ApplyDefaults(config.DefOutputSuffix() != suffix);
    ShowTask(FRows.CurrentTask());
    FRows.RefreshFormatColumn();
}

void TOutputPanel::AdjustLayout(int clientHeight) {
    // The design gives the rows' tops from the window's bottom edge.
    const int top = clientHeight - kDesignHeight;
    setGeometry(x(), top, width(), kDesignHeight);
    const auto place = [top](QWidget* control, int fromBottom) {
        control->move(control->x(), fromBottom - top);
    };
    const int ch = clientHeight;
    place(lblOutput, ch - 101);
    place(edtOutput, ch - 103);
    place(btnTarget, ch - 104);
    place(lblSWFTitle, ch - 70);
    place(edtTitle, ch - 74);
    place(lblExt, ch - 70);
    place(cbxUseInput, ch - 68);
    place(btnTaskInfo, ch - 73);
    const int sizeTop = ch - 36;
    // All labels of the format row share one top; the combo boxes sit 2 pixels higher, the extract
    // button 3, and the batch check box 21 more above it.
    for (QWidget* label : {lblSize, lblSWFSize, lblFPS, lblImageFormat, lblQuality})
        place(label, sizeTop);
    for (QWidget* combo : {cbFPS, cbFormat, cbQuality, static_cast<QComboBox*>(cbVF)})
        place(combo, sizeTop - 2);
    place(btnExtract, sizeTop - 3);
    place(cbxBatch, sizeTop - 3 - 21);
    // Fixed widths of 88 and 139 replace the design's 71 and 105.
    for (TsknButton* button : {btnTarget, btnTaskInfo})
        button->resize(88, button->height());
    btnExtract->resize(139, btnExtract->height());
}

} // namespace loopconv
