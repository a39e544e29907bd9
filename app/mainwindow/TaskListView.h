#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace loopconv {

class TAxProj;
struct TAxTask;
class TSkinImage;
class TTaskTree;

// The open dialog's filter; dropped files pass through it as well.
inline constexpr const char* kTaskFileFilter =
    "All support files(*.gif;*.bmp;*.png;*.jpeg;*.jpg)|*.gif;*.bmp;*.png;*.jpeg;*.jpg|"
    "GIF files(*.gif)|*.gif";

// The columns of `lvTask`, in order.
enum TTaskColumn {
    tcNumber = 0, // row number, check box and row icon
    tcFileName,
    tcOutputFormat,
    tcProgress,
    tcFrameCount,
    tcSize,
    tcFilePath,
};

// The left half of the task area (`pnlLeft`): the task list `lvTask` in its thin frame and,
// under it, the strip `Panel3` with the check-all box (the conversion's progress bar and
// counter live in the same strip). Rows refer to the project's tasks and never own them; a
// row and its task are removed together. Main thread only.
class TTaskListView : public QWidget {
    Q_OBJECT
public:
    TTaskListView(TAxProj& project, QWidget* parent);

    // The add operation without the open dialog: each name not yet in the list becomes a
    // task and a row, in order; the first file that cannot be added is reported and ends it.
    void AddFiles(const QStringList& names);
    // Re-places the list, its frame and the strip for the present size (screens that are not
    // at 96 pixels per inch).
    void AdjustLayout();
    // The Delete key clicks this button (when enabled) while the list has the focus.
    void SetRemoveButton(QAbstractButton* button) { FRemoveButton = button; }

    QTreeWidget* List() const;
    QWidget* CheckStrip() const { return Panel3; }

    // The task of the focused row, or none.
    TAxTask* CurrentTask() const;
    // The first row whose task this is, or none.
    QTreeWidgetItem* FindListItem(const TAxTask* task) const;
    static TAxTask* ItemTask(const QTreeWidgetItem* row);
    // The type icon of a task: GIF 3, BMP 4, JPEG 5, PNG 6, anything else -1 (no icon).
    static int TaskImageIndex(const TAxTask& task);
    // Row icons by their `ImageList1` index (TaskIcons.h); -1 clears the icon.
    static void SetItemImage(QTreeWidgetItem* row, int index);
    static int ItemImage(const QTreeWidgetItem* row);

    void FillListItem(const TAxTask& task, QTreeWidgetItem* row);
    void RenumberList();
    void RefreshFormatColumn();
    // Each row's selected, focused and checked state into its task.
    void SaveListStates();
    // All rows again in task-list order, with the states SaveListStates kept; drawn once.
    void RebuildList();

public slots:
    // The toolbar's list actions.
    void acAddExecute();
    void acRemoveExecute();
    void acRemoveAllExecute();
    void btnUpClick();
    void acMoveDownExecute();
    void cbxCheckClick();

signals:
    // A row became focused and selected: the panel and the preview show its task. None when
    // the last row is gone.
    void TaskSelected(TAxTask* task);
    // A double-click with a row selected: the per-task settings ("More info...").
    void MoreInfoRequested();

private slots:
    void lvTaskChange();
    void lvTaskDblClick();
    void lvTaskDeleteKey();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateList();
    void CreateFrame();
    void CreateCheckStrip();
    // Adds one file; false (after the message) when the project cannot take it.
    bool AddOneFile(const QString& name);
    void DeleteSelectedRows();
    // After rows are gone: focus and select a remaining row, or empty the panel and preview.
    void SelectAfterRemoval(TAxTask* formerFocus);
    void MoveSelected(bool up);
    int Ask(const char* question) const;

    TAxProj& FProject;
    TTaskTree* lvTask;
    QWidget* Panel3;
    QCheckBox* cbxCheck;
    TSkinImage* imgListTop;
    TSkinImage* imgListTopRight;
    TSkinImage* imgListRight;
    TSkinImage* imgListBottomRight;
    TSkinImage* imgListBottom;
    QAbstractButton* FRemoveButton = nullptr;
    QString FLastFolder;
    // The task the panel and preview were last loaded with while its row stays focused and
    // selected; a rebuild that keeps it there loads nothing again.
    TAxTask* FShownTask = nullptr;
    // The change handler is detached while rows are deleted or rebuilt.
    bool FChangeDetached = false;
};

} // namespace loopconv
