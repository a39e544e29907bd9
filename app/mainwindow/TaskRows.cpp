/*
 * Turns the task list view into row operations for the output panel and the conversion control. It
 * maps rows to tasks, reports selection and check states, and writes a row's icon, progress and
 * format cells. Each call reads or writes the live tree widget behind FList or goes through
 * TTaskListView's static item helpers, so nothing is cached between calls. The static_asserts keep
 * the header's column and icon constants equal to the list view's own values, so callers can use
 * either set.
 */
#include "mainwindow/TaskRows.h"

#include "loopconv/VideoFormat.h"
#include "mainwindow/TaskIcons.h"
#include "mainwindow/TaskListView.h"
#include "project/AxProj.h"

#include <QTreeWidget>

namespace loopconv {

// The build fails if the run icon indices drift apart from the list view's icon values.
static_assert(TTaskRows::kIconConverting == tiConverting && TTaskRows::kIconFailed == tiFailed &&
              TTaskRows::kIconDone == tiDone);
static_assert(TTaskRows::kColumnFormat == tcOutputFormat &&
              TTaskRows::kColumnProgress == tcProgress);

// An out-of-range row has no item in the tree, so the result is null instead of a crash.
TAxTask* TTaskRows::TaskOfRow(int row) const {
    QTreeWidgetItem* item = FList->List()->topLevelItem(row);
    return item ? TTaskListView::ItemTask(item) : nullptr;
}

TAxTask* TTaskRows::CurrentTask() const {
    return FList->CurrentTask();
}

std::vector<TAxTask*> TTaskRows::SelectedOrFocusedTasks() const {
    QTreeWidget* list = FList->List();
    std::vector<TAxTask*> tasks;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        // The focused row counts even when it is not selected, so with no selection only the
        // focused row's task comes back. Rows without a task are skipped.
        if (row->isSelected() || row == list->currentItem())
            if (TAxTask* task = TTaskListView::ItemTask(row))
                tasks.push_back(task);
    }
    return tasks;
}

int TTaskRows::RowCount() const {
    return FList->List()->topLevelItemCount();
}

// No range check: row must be below RowCount(). The check box sits in the tcNumber column.
bool TTaskRows::RowChecked(int row) const {
    return FList->List()->topLevelItem(row)->checkState(tcNumber) == Qt::Checked;
}

// A null task gives null without searching the list.
QTreeWidgetItem* TTaskRows::FindListItem(const TAxTask* task) const {
    return task ? FList->FindListItem(task) : nullptr;
}

void TTaskRows::SetRowIcon(QTreeWidgetItem* row, int icon) const {
    TTaskListView::SetItemImage(row, icon);
}

int TTaskRows::RowIcon(const QTreeWidgetItem* row) const {
    return TTaskListView::ItemImage(row);
}

// Replaces any run icon, such as kIconDone, with the index the list derives from the task itself.
void TTaskRows::ResetRowIcon(QTreeWidgetItem* row, const TAxTask& task) const {
    TTaskListView::SetItemImage(row, TTaskListView::TaskImageIndex(task));
}

void TTaskRows::SetProgressText(QTreeWidgetItem* row, const QString& text) const {
    row->setText(tcProgress, text);
}

void TTaskRows::ShowFormat(QTreeWidgetItem* row, const TAxTask& task) const {
    row->setText(tcOutputFormat, QString::fromUtf8(VideoFormatInfo(task.VideoFormat).Ext));
}

void TTaskRows::RefreshFormatColumn() const {
    FList->RefreshFormatColumn();
}

void TTaskRows::ScrollIntoView(QTreeWidgetItem* row) const {
    FList->List()->scrollToItem(row, QAbstractItemView::EnsureVisible);
}

} // namespace loopconv
