/*
 * Shows the project's tasks as rows of a tree list framed by skin images, with a check-all box in
 * the strip beneath it. Each row stores a pointer to its task in a data role of the first column,
 * so adding, removing and moving go through FProject.Tasks and the rows are edited or rebuilt to
 * match. Every selection change funnels into lvTaskChange, which emits TaskSelected only when the
 * task of the focused, selected row differs from FShownTask. FChangeDetached silences that handler
 * while rows are deleted or rebuilt, and the caller then runs it once by hand.
 */
#include "mainwindow/TaskListView.h"

#include "mainwindow/TaskIcons.h"
#include "mainwindow/TaskTree.h"
#include "project/AxProj.h"
#include "project/BaseProjMsgBox.h"
#include "shell/SkinArt.h"
#include "shell/UIUtils.h"
#include "util/FileUtils.h"
#include "util/ImageType.h"
#include "vidpak/VideoFormat.h"
#include "widgets/SkinImage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>

#include <exception>

namespace loopconv {

namespace {

constexpr int kDesignWidth = 507;
constexpr int kDesignHeight = 281;
constexpr int kStripHeight = 27;
// Both roles live on column tcNumber: one holds the task pointer as a quintptr, the other the
// row's icon index.
constexpr int kTaskRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

struct TColumn {
    const char* Caption;
    int Width;
    Qt::Alignment Alignment;
};

// There is one entry per TTaskColumn, in the same order, so kColumns[i] gives column i its
// caption, width and alignment.
constexpr TColumn kColumns[] = {
    {"", 64, Qt::AlignLeft},
    {"File name", 80, Qt::AlignLeft},
    {"Output format", 82, Qt::AlignHCenter},
    {"Progress", 72, Qt::AlignHCenter},
    {"Frame count", 76, Qt::AlignLeft},
    {"Size", 72, Qt::AlignLeft},
    {"File path", 120, Qt::AlignLeft},
};

// "Description(*.a;*.b)|*.a;*.b|..." as the file dialog wants it: "Description (*.a *.b);;...".
QString DialogFilter(const QString& filter) {
    // The parts alternate between description and patterns: "GIF files(*.gif)|*.gif" becomes "GIF
    // files (*.gif)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // The i + 1 bound drops a trailing description that has no patterns after it.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].section(QLatin1Char('('), 0, 0).trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return entries.join(QStringLiteral(";;"));
}

// Redrawing stays off until the scope ends, also when it ends by an exception.
class TDrawingLock {
public:
    explicit TDrawingLock(QWidget* widget) : FWidget(widget) { FWidget->setUpdatesEnabled(false); }
    ~TDrawingLock() { FWidget->setUpdatesEnabled(true); }
    TDrawingLock(const TDrawingLock&) = delete;
    TDrawingLock& operator=(const TDrawingLock&) = delete;

private:
    QWidget* FWidget;
};

// The change handler stays detached until the scope ends.
class TDetachedChange {
public:
    explicit TDetachedChange(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TDetachedChange() { FFlag = false; }
    TDetachedChange(const TDetachedChange&) = delete;
    TDetachedChange& operator=(const TDetachedChange&) = delete;

private:
    bool& FFlag;
};

} // namespace

TTaskListView::TTaskListView(TAxProj& project, QWidget* parent)
    : QWidget(parent), FProject(project) {
    setObjectName("pnlLeft");
    setMinimumWidth(200);
    resize(kDesignWidth, kDesignHeight);
    CreateList();
    CreateFrame();
    CreateCheckStrip();
}

QTreeWidget* TTaskListView::List() const {
    return lvTask;
}

void TTaskListView::CreateList() {
    lvTask = new TTaskTree(this);
    lvTask->setObjectName("lvTask");
    lvTask->setRootIsDecorated(false);
    lvTask->setUniformRowHeights(true);
    // Several rows can be selected for removal and moves, but only the focused row that is also
    // selected is shown in the panel.
    lvTask->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvTask->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvTask->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvTask->setFrameShape(QFrame::NoFrame);
    lvTask->setIconSize(QSize(16, 16));
    lvTask->setColumnCount(static_cast<int>(std::size(kColumns)));
    QStringList captions;
    for (const TColumn& column : kColumns)
        captions << QString::fromLatin1(column.Caption);
    lvTask->setHeaderLabels(captions);
    for (int i = 0; i < lvTask->columnCount(); ++i) {
        lvTask->setColumnWidth(i, kColumns[i].Width);
        lvTask->headerItem()->setTextAlignment(i, kColumns[i].Alignment | Qt::AlignVCenter);
    }
    lvTask->header()->setStretchLastSection(true);
    // Both signals feed lvTaskChange, because the shown task depends on which row is current and
    // on whether that row is selected.
    connect(lvTask, &QTreeWidget::currentItemChanged, this, &TTaskListView::lvTaskChange);
    connect(lvTask, &QTreeWidget::itemSelectionChanged, this, &TTaskListView::lvTaskChange);
    connect(lvTask, &QTreeWidget::itemDoubleClicked, this, &TTaskListView::lvTaskDblClick);
    connect(lvTask, &TTaskTree::DeleteKeyPressed, this, &TTaskListView::lvTaskDeleteKey);
}

void TTaskListView::CreateFrame() {
    // The frame images get no geometry here; AdjustLayout places them on each resize.
    imgListTop = NewSkinImage(this, "imgListTop", "list-top", {}, 0);
    imgListTopRight = NewSkinImage(this, "imgListTopRight", "list-topright", {}, 0);
    imgListRight = NewSkinImage(this, "imgListRight", "list-right", {}, 0);
    imgListBottomRight = NewSkinImage(this, "imgListBottomRight", "list-bottomright", {}, 0);
    imgListBottom = NewSkinImage(this, "imgListBottom", "list-bottom", {}, 0);
}

void TTaskListView::CreateCheckStrip() {
    Panel3 = new QWidget(this);
    Panel3->setObjectName("Panel3");
    cbxCheck = new QCheckBox(QStringLiteral("Check / Uncheck all"), Panel3);
    cbxCheck->setObjectName("cbxCheck");
    cbxCheck->setChecked(true);
    cbxCheck->setFont(DesignFont(QStringLiteral("Arial"), 12));
    // White caption; the check mark keeps its dark text colour on the white box.
    QPalette colours = cbxCheck->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    cbxCheck->setPalette(colours);
    cbxCheck->move(4, 5);
    cbxCheck->adjustSize();
    connect(cbxCheck, &QCheckBox::clicked, this, &TTaskListView::cbxCheckClick);
}

void TTaskListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    AdjustLayout();
}

void TTaskListView::AdjustLayout() {
    // Example at 507 x 281 with the 27-pixel strip: the list spans from (0, 4) at 504 x 246, the
    // bottom edge lies at y 250 and the strip starts at y 254.
    const int lw = width(), lh = height(), sh = kStripHeight;
    lvTask->setGeometry(0, 4, lw - 3, lh - sh - 8);
    imgListTop->setGeometry(0, 0, lw, 4);
    imgListTopRight->setGeometry(lw - 3, 0, 3, 4);
    imgListRight->setGeometry(lw - 3, 0, 3, lh - sh);
    imgListBottomRight->setGeometry(lw - 4, lh - sh - 4, 4, 4);
    imgListBottom->setGeometry(0, lh - sh - 4, lw, 4);
    // The corner overlaps both the right edge and the bottom edge, so it is raised above them.
    imgListBottomRight->raise();
    Panel3->setGeometry(0, lh - sh, lw, sh);
}

// ---- Rows

TAxTask* TTaskListView::ItemTask(const QTreeWidgetItem* row) {
    // A row with no stored value reads as 0 and gives null, as a null row does.
    return row ? reinterpret_cast<TAxTask*>(row->data(tcNumber, kTaskRole).value<quintptr>())
               : nullptr;
}

TAxTask* TTaskListView::CurrentTask() const {
    return ItemTask(lvTask->currentItem());
}

QTreeWidgetItem* TTaskListView::FindListItem(const TAxTask* task) const {
    for (int i = 0; i < lvTask->topLevelItemCount(); ++i)
        if (ItemTask(lvTask->topLevelItem(i)) == task)
            return lvTask->topLevelItem(i);
    return nullptr;
}

int TTaskListView::TaskImageIndex(const TAxTask& task) {
    switch (task.FileKind) {
    case ikBMP:
        return tiBmp;
    case ikJPEG:
        return tiJpeg;
    case ikPNG:
        return tiPng;
    case ikGIF:
        return tiGif;
    default:
        return -1;
    }
}

void TTaskListView::SetItemImage(QTreeWidgetItem* row, int index) {
    // The index is kept beside the icon so ItemImage can read it back; for -1 TaskIcon gives a
    // null icon, which clears the icon.
    row->setData(tcNumber, kImageRole, index);
    row->setIcon(tcNumber, TaskIcon(index));
}

int TTaskListView::ItemImage(const QTreeWidgetItem* row) {
    // A row with no stored index reads 0, which is the index of tiConverting.
    return row->data(tcNumber, kImageRole).toInt();
}

void TTaskListView::FillListItem(const TAxTask& task, QTreeWidgetItem* row) {
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // The number is the task's one-based position in the project's list.
    row->setText(tcNumber, QString::number(FProject.Tasks.IndexOf(&task) + 1));
    row->setText(tcFileName, QString::fromStdString(ExtractFileName(task.SrcFile)));
    row->setText(tcOutputFormat, QString::fromUtf8(VideoFormatInfo(task.VideoFormat).Ext));
    row->setText(tcProgress, QString());
    row->setText(tcFrameCount, QString::number(task.FrameCount));
    row->setText(tcSize, QStringLiteral("%1 x %2").arg(task.SrcWidth).arg(task.SrcHeight));
    row->setText(tcFilePath, QString::fromStdString(ExtractFilePath(task.SrcFile)));
    row->setCheckState(tcNumber, task.Checked ? Qt::Checked : Qt::Unchecked);
    SetItemImage(row, TaskImageIndex(task));
    // The task pointer is stored last; DeleteSelectedRows and acRemoveAllExecute remove each row
    // before its task, so no row outlives its task.
    row->setData(tcNumber, kTaskRole, QVariant::fromValue(reinterpret_cast<quintptr>(&task)));
    for (int i = 0; i < lvTask->columnCount(); ++i)
        row->setTextAlignment(i, kColumns[i].Alignment | Qt::AlignVCenter);
}

void TTaskListView::RenumberList() {
    for (int i = 0; i < lvTask->topLevelItemCount(); ++i)
        lvTask->topLevelItem(i)->setText(tcNumber, QString::number(i + 1));
}

void TTaskListView::RefreshFormatColumn() {
    for (int i = 0; i < lvTask->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lvTask->topLevelItem(i);
        // Only the format column is rewritten, and rows without a task are skipped.
        if (const TAxTask* task = ItemTask(row))
            row->setText(tcOutputFormat, QString::fromUtf8(VideoFormatInfo(task->VideoFormat).Ext));
    }
}

void TTaskListView::SaveListStates() {
    const QTreeWidgetItem* focused = lvTask->currentItem();
    for (int i = 0; i < lvTask->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lvTask->topLevelItem(i);
        if (TAxTask* task = ItemTask(row)) {
            // RebuildList reads these flags back, so they have to be saved before the task list is
            // reordered.
            task->Selected = row->isSelected();
            task->Focused = row == focused;
            task->Checked = row->checkState(tcNumber) == Qt::Checked;
        }
    }
}

void TTaskListView::RebuildList() {
    {
        // Both guards end at the closing brace, so redrawing and the change handler are back
        // before the single lvTaskChange call below.
        const TDrawingLock lock(lvTask);
        const TDetachedChange detached(FChangeDetached);
        lvTask->clear();
        for (const auto& task : FProject.Tasks) {
            auto* row = new QTreeWidgetItem(lvTask);
            FillListItem(*task, row);
            row->setSelected(task->Selected);
            if (task->Focused)
                lvTask->setCurrentItem(row, tcNumber, QItemSelectionModel::NoUpdate);
        }
    }
    // If the same task is still focused and selected, FShownTask matches and nothing is emitted.
    lvTaskChange();
}

// ---- Adding

void TTaskListView::acAddExecute() {
    const QStringList names = QFileDialog::getOpenFileNames(
        this, QString(), FLastFolder, DialogFilter(QString::fromLatin1(kTaskFileFilter)));
    if (names.isEmpty())
        return;
    // The next dialog opens in the folder of the first chosen file.
    FLastFolder = QFileInfo(names.first()).absolutePath();
    // Let the dialog vanish before the work starts.
    QCoreApplication::processEvents();
    AddFiles(names);
}

void TTaskListView::AddFiles(const QStringList& names) {
    for (const QString& name : names)
        if (!FProject.FindTask(name.toStdString()) && !AddOneFile(name))
            return;
    // When no row is current, the first row is made current and selected, and the selection change
    // then reaches lvTaskChange.
    if (!lvTask->currentItem() && lvTask->topLevelItemCount() > 0) {
        QTreeWidgetItem* first = lvTask->topLevelItem(0);
        lvTask->setCurrentItem(first, tcNumber, QItemSelectionModel::NoUpdate);
        first->setSelected(true);
    }
}

bool TTaskListView::AddOneFile(const QString& name) {
    try {
        // AddTask may throw, and the row is made only after it returns, so a failed file leaves no
        // row.
        const TAxTask& task = FProject.AddTask(name.toStdString());
        FillListItem(task, new QTreeWidgetItem(lvTask));
    } catch (const std::exception& error) {
        ShowMessageBox(error.what(), QGuiApplication::applicationDisplayName().toStdString(), kMbOk,
                       kMbIconError);
        return false;
    }
    // Draws the new row at once, so rows appear one by one while later files are still loading.
    lvTask->repaint();
    return true;
}

// ---- Removing

int TTaskListView::Ask(const char* question) const {
    return ShowMessageBox(question, QGuiApplication::applicationDisplayName().toStdString(),
                          kMbYesNo, kMbIconQuestion);
}

void TTaskListView::acRemoveExecute() {
    if (lvTask->topLevelItemCount() == 0 || Ask("Remove selected tasks now?") != kIdYes)
        return;
    const QTreeWidgetItem* focused = lvTask->currentItem();
    // The focus is kept only when its row is not being removed, and the pointer is taken before
    // any deletion.
    TAxTask* formerFocus = focused && !focused->isSelected() ? ItemTask(focused) : nullptr;
    DeleteSelectedRows();
    RenumberList();
    SelectAfterRemoval(formerFocus);
}

void TTaskListView::DeleteSelectedRows() {
    const TDetachedChange detached(FChangeDetached);
    // Walking from the end keeps the indices of rows not yet visited valid as rows are deleted.
    for (int i = lvTask->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* row = lvTask->topLevelItem(i);
        if (!row->isSelected())
            continue;
        TAxTask* task = ItemTask(row);
        // Clearing FShownTask makes the next selected task emit TaskSelected again.
        if (task == FShownTask)
            FShownTask = nullptr;
        delete row;
        FProject.Tasks.Remove(task);
    }
}

void TTaskListView::SelectAfterRemoval(TAxTask* formerFocus) {
    QTreeWidgetItem* focus = FindListItem(formerFocus);
    // When the former focus did not survive, the first row takes over.
    if (!focus && lvTask->topLevelItemCount() > 0)
        focus = lvTask->topLevelItem(0);
    if (!focus) {
        FShownTask = nullptr;
        emit TaskSelected(nullptr);
        return;
    }
    {
        const TDetachedChange detached(FChangeDetached);
        // Detached so that making the row current does not emit for a row that is not yet
        // selected.
        lvTask->setCurrentItem(focus, tcNumber, QItemSelectionModel::NoUpdate);
    }
    focus->setSelected(true);
    // If selecting the row already emitted through itemSelectionChanged, FShownTask matches here
    // and nothing is emitted twice.
    lvTaskChange();
}

void TTaskListView::acRemoveAllExecute() {
    if (lvTask->topLevelItemCount() == 0 || Ask("Remove all tasks now?") != kIdYes)
        return;
    {
        const TDetachedChange detached(FChangeDetached);
        // Rows are cleared before their tasks, with the change handler detached.
        lvTask->clear();
        FProject.Tasks.Clear();
    }
    FShownTask = nullptr;
    emit TaskSelected(nullptr);
}

// ---- Order and check boxes

void TTaskListView::btnUpClick() {
    MoveSelected(true);
}

void TTaskListView::acMoveDownExecute() {
    MoveSelected(false);
}

void TTaskListView::MoveSelected(bool up) {
    // The states are saved into the tasks before the move, because RebuildList restores selection,
    // focus and check marks from them.
    FProject.Tasks.ClearMarks();
    SaveListStates();
    if (up)
        FProject.Tasks.MoveSelectedUp();
    else
        FProject.Tasks.MoveSelectedDown();
    RebuildList();
}

void TTaskListView::cbxCheckClick() {
    // Only the rows' boxes change here; the tasks' Checked flags follow when SaveListStates runs.
    const Qt::CheckState state = cbxCheck->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lvTask->topLevelItemCount(); ++i)
        lvTask->topLevelItem(i)->setCheckState(tcNumber, state);
}

// ---- Selection, double-click, keys

void TTaskListView::lvTaskChange() {
    if (FChangeDetached)
        return;
    const QTreeWidgetItem* row = lvTask->currentItem();
    // Only a current row that is also selected counts; a current row that is not selected means no
    // task.
    TAxTask* active = row && row->isSelected() ? ItemTask(row) : nullptr;
    // Example: clicking the row already shown emits nothing, while deselecting it clears
    // FShownTask, so selecting it again emits.
    if (active && active != FShownTask) {
        FShownTask = active;
        emit TaskSelected(active);
    } else if (!active) {
        FShownTask = nullptr;
    }
}

void TTaskListView::lvTaskDblClick() {
    if (!lvTask->selectedItems().isEmpty())
        emit MoreInfoRequested();
}

void TTaskListView::lvTaskDeleteKey() {
    // Clicking the button makes the key do whatever the button does, and nothing happens while the
    // button is unset or disabled.
    if (FRemoveButton && FRemoveButton->isEnabled())
        FRemoveButton->click();
}

} // namespace loopconv
