#pragma once

#include <QWidget>

class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace loopconv {

class TAxProj;
class TAxTask;
class TSkinImage;

// The open dialog's filter; dropped files pass through it as well.
inline constexpr const char* kTaskFileFilter =
    "All support files(*.gif;*.bmp;*.png;*.jpeg;*.jpg)|*.gif;*.bmp;*.png;*.jpeg;*.jpg|"
    "GIF files(*.gif)|*.gif";

// The left half of the task area (`pnlLeft`): the task list `lvTask` in its thin frame and,
// under it, the strip `Panel3` with the check-all box (the conversion's progress bar and
// counter live in the same strip). Rows refer to the project's tasks and never own them.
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

    QTreeWidget* List() const { return lvTask; }

public slots:
    // The toolbar's list actions.
    void acAddExecute();
    void acRemoveExecute();
    void acRemoveAllExecute();
    void btnUpClick();
    void acMoveDownExecute();
    QWidget* CheckStrip() const { return Panel3; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateList();
    void CreateFrame();
    void CreateCheckStrip();
    void FillListItem(const TAxTask& task, QTreeWidgetItem* row);

    TAxProj& FProject;
    QTreeWidget* lvTask;
    QWidget* Panel3;
    QCheckBox* cbxCheck;
    TSkinImage* imgListTop;
    TSkinImage* imgListTopRight;
    TSkinImage* imgListRight;
    TSkinImage* imgListBottomRight;
    TSkinImage* imgListBottom;
};

} // namespace loopconv
