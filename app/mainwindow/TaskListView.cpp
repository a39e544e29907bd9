#include "mainwindow/TaskListView.h"

#include "project/AxProj.h"
#include "project/BaseProjMsgBox.h"
#include "shell/MsgBox.h"
#include "shell/SkinArt.h"
#include "shell/UIUtils.h"
#include "util/EngineError.h"
#include "util/FileUtils.h"
#include "vidpak/VideoFormat.h"
#include "widgets/SkinImage.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTreeWidget>

namespace loopconv {

namespace {

constexpr int kDesignWidth = 507;
constexpr int kDesignHeight = 281;
constexpr int kStripHeight = 27;

struct TColumn {
    const char* Caption;
    int Width;
    Qt::Alignment Alignment;
};

constexpr TColumn kColumns[] = {
    {"", 64, Qt::AlignLeft},
    {"File name", 80, Qt::AlignLeft},
    {"Output format", 82, Qt::AlignHCenter},
    {"Progress", 72, Qt::AlignHCenter},
    {"Frame count", 76, Qt::AlignLeft},
    {"Size", 72, Qt::AlignLeft},
    {"File path", 120, Qt::AlignLeft},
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

void TTaskListView::CreateList() {
    lvTask = new QTreeWidget(this);
    lvTask->setObjectName("lvTask");
    lvTask->setRootIsDecorated(false);
    lvTask->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvTask->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvTask->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvTask->setFrameShape(QFrame::NoFrame);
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
}

void TTaskListView::CreateFrame() {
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
    cbxCheck->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    cbxCheck->move(4, 5);
    cbxCheck->adjustSize();
}

void TTaskListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    AdjustLayout();
}

void TTaskListView::AdjustLayout() {
    const int lw = width(), lh = height(), sh = kStripHeight;
    lvTask->setGeometry(0, 4, lw - 3, lh - sh - 8);
    imgListTop->setGeometry(0, 0, lw, 4);
    imgListTopRight->setGeometry(lw - 3, 0, 3, 4);
    imgListRight->setGeometry(lw - 3, 0, 3, lh - sh);
    imgListBottomRight->setGeometry(lw - 4, lh - sh - 4, 4, 4);
    imgListBottom->setGeometry(0, lh - sh - 4, lw, 4);
    imgListBottomRight->raise();
    Panel3->setGeometry(0, lh - sh, lw, sh);
}

void TTaskListView::AddFiles(const QStringList& names) {
    for (const QString& name : names) {
        const std::string file = name.toStdString();
        if (FProject.FindTask(file))
            continue;
        try {
            const TAxTask& task = FProject.AddTask(file);
            auto* row = new QTreeWidgetItem(lvTask);
            FillListItem(task, row);
            lvTask->repaint();
        } catch (const EConvertError& error) {
            MsgBox(error.what(), kMbOk, kMbIconError, 1);
            return;
        }
    }
    if (!lvTask->currentItem() && lvTask->topLevelItemCount() > 0)
        lvTask->setCurrentItem(lvTask->topLevelItem(0));
}

// The list actions are the task list's own work, still to come.
void TTaskListView::acAddExecute() {}
void TTaskListView::acRemoveExecute() {}
void TTaskListView::acRemoveAllExecute() {}
void TTaskListView::btnUpClick() {}
void TTaskListView::acMoveDownExecute() {}

void TTaskListView::FillListItem(const TAxTask& task, QTreeWidgetItem* row) {
    const int position = FProject.Tasks.IndexOf(&task);
    row->setText(0, QString::number(position + 1));
    row->setText(1, QString::fromStdString(ExtractFileName(task.SrcFile)));
    row->setText(2, QString::fromUtf8(VideoFormatInfo(task.VideoFormat).Ext));
    row->setText(4, QString::number(task.FrameCount));
    row->setText(5, QStringLiteral("%1 x %2").arg(task.SrcWidth).arg(task.SrcHeight));
    row->setText(6, QString::fromStdString(ExtractFilePath(task.SrcFile)));
    row->setCheckState(0, task.Checked ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < lvTask->columnCount(); ++i)
        row->setTextAlignment(i, kColumns[i].Alignment | Qt::AlignVCenter);
}

} // namespace loopconv
