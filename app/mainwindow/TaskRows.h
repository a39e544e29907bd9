#pragma once

#include <QString>

#include <vector>

class QTreeWidgetItem;

namespace loopconv {

class TAxProj;
struct TAxTask;
class TTaskListView;

// What the output panel and the conversion control need of the task list's rows: the tasks
// behind the focused and selected rows, and the row cells a run updates.
class TTaskRows {
public:
    static constexpr int kColumnFormat = 2;
    static constexpr int kColumnProgress = 3;
    // Row icons during a run (TaskIcons.h); a row shows its task's type icon otherwise.
    static constexpr int kIconConverting = 0;
    static constexpr int kIconFailed = 1;
    static constexpr int kIconDone = 2;

    TTaskRows(TAxProj& project, TTaskListView* list) : FProject(project), FList(list) {}

    TTaskListView* List() const { return FList; }

    // The task of the focused row, or none.
    TAxTask* CurrentTask() const;
    // The tasks of every row that is selected or focused, in list order.
    std::vector<TAxTask*> SelectedOrFocusedTasks() const;
    int RowCount() const;
    TAxTask* TaskOfRow(int row) const;
    bool RowChecked(int row) const;
    QTreeWidgetItem* FindListItem(const TAxTask* task) const;

    void SetRowIcon(QTreeWidgetItem* row, int icon) const;
    // The icon index the row shows (TaskIcons.h); -1 for none.
    int RowIcon(const QTreeWidgetItem* row) const;
    // The task's type icon (GIF or still image), as rows show it outside a run.
    void ResetRowIcon(QTreeWidgetItem* row, const TAxTask& task) const;
    void SetProgressText(QTreeWidgetItem* row, const QString& text) const;
    void ShowFormat(QTreeWidgetItem* row, const TAxTask& task) const;
    void RefreshFormatColumn() const;
    void ScrollIntoView(QTreeWidgetItem* row) const;

private:
    TAxProj& FProject;
    TTaskListView* FList;
};

} // namespace loopconv
