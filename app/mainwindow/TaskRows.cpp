#include "mainwindow/TaskRows.h"

#include "mainwindow/TaskListView.h"
#include "project/AxProj.h"
#include "vidpak/VideoFormat.h"

#include <QTreeWidget>

namespace loopconv {

namespace {

constexpr int kIconRole = Qt::UserRole + 1;

} // namespace

TAxTask* TTaskRows::TaskOfRow(int row) const {
    const TAxTaskList& tasks = FProject.Tasks;
    return row >= 0 && row < tasks.Count() ? tasks.Items(row) : nullptr;
}

TAxTask* TTaskRows::CurrentTask() const {
    QTreeWidget* list = FList->List();
    QTreeWidgetItem* row = list->currentItem();
    return row ? TaskOfRow(list->indexOfTopLevelItem(row)) : nullptr;
}

std::vector<TAxTask*> TTaskRows::SelectedOrFocusedTasks() const {
    QTreeWidget* list = FList->List();
    std::vector<TAxTask*> tasks;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->isSelected() || row == list->currentItem())
            if (TAxTask* task = TaskOfRow(i))
                tasks.push_back(task);
    }
    return tasks;
}

int TTaskRows::RowCount() const {
    return FList->List()->topLevelItemCount();
}

bool TTaskRows::RowChecked(int row) const {
    return FList->List()->topLevelItem(row)->checkState(0) == Qt::Checked;
}

QTreeWidgetItem* TTaskRows::FindListItem(const TAxTask* task) const {
    const int index = task ? FProject.Tasks.IndexOf(task) : -1;
    return index >= 0 ? FList->List()->topLevelItem(index) : nullptr;
}

void TTaskRows::SetRowIcon(QTreeWidgetItem* row, int icon) const {
    row->setData(0, kIconRole, icon);
}

int TTaskRows::RowIcon(const QTreeWidgetItem* row) const {
    const QVariant icon = row->data(0, kIconRole);
    return icon.isValid() ? icon.toInt() : -1;
}

void TTaskRows::ResetRowIcon(QTreeWidgetItem* row, const TAxTask&) const {
    row->setData(0, kIconRole, QVariant());
}

void TTaskRows::SetProgressText(QTreeWidgetItem* row, const QString& text) const {
    row->setText(kColumnProgress, text);
}

void TTaskRows::ShowFormat(QTreeWidgetItem* row, const TAxTask& task) const {
    row->setText(
        kColumnFormat,
        QString::fromUtf8(VideoFormatInfo(static_cast<TVideoFormat>(task.VideoFormat)).Ext));
}

void TTaskRows::RefreshFormatColumn() const {
    for (int i = 0; i < RowCount(); ++i)
        if (const TAxTask* task = TaskOfRow(i))
            ShowFormat(FList->List()->topLevelItem(i), *task);
}

void TTaskRows::ScrollIntoView(QTreeWidgetItem* row) const {
    FList->List()->scrollToItem(row, QAbstractItemView::EnsureVisible);
}

} // namespace loopconv
