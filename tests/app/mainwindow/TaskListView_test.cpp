/*
 * Tests the task list view of the main window. Files are added through AddFiles, rows are driven
 * with real mouse and key events, and message boxes are answered from the queue. Each test checks
 * the row texts, selection, focus and check states, and that the project's task order stays in
 * step with the rows. Every TaskSelected signal is recorded in Shown, so a test can tell when the
 * view asked for a task to be shown or left it alone.
 */
#include "MainWindowTestEnv.h"

#include "mainwindow/TaskIcons.h"
#include "mainwindow/TaskListView.h"
#include "project/BaseProjMsgBox.h"
#include "widgets/SknButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace loopconv;

namespace {

class TaskListViewTest : public ::testing::Test {
protected:
    TaskListViewTest() {
        // Connected before any file is added, so Shown also records the selection made by the
        // first add. The list takes the focus so that its keys act from the start.
        connect();
        List()->setFocus();
    }

    // This member hides QObject::connect, so the call inside must be qualified.
    void connect() {
        QObject::connect(View(), &TTaskListView::TaskSelected,
                         [this](TAxTask* task) { Shown.push_back(task); });
    }

    TTaskListView* View() { return Env.Form().TaskList(); }
    QTreeWidget* List() { return View()->List(); }
    TAxTaskList& Tasks() { return Env.Form().Project().Tasks; }

    // Files a.gif, b.gif, ... added in one go.
    QStringList AddGifs(int count) {
        // The names run a.gif, b.gif, and so on, one letter per file. All of them go in a single
        // AddFiles call.
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << Env.Gif(std::string(1, static_cast<char>('a' + i)) + ".gif");
        View()->AddFiles(names);
        return names;
    }

    // The file names of the rows, in row order.
    QStringList RowNames() {
        QStringList names;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            names << List()->topLevelItem(i)->text(tcFileName);
        return names;
    }

    std::vector<int> SelectedRows() {
        std::vector<int> rows;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            if (List()->topLevelItem(i)->isSelected())
                rows.push_back(i);
        return rows;
    }

    // Clicks row i (0-based) with the given keys held.
    void ClickRow(int i, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        const QRect rect = List()->visualItemRect(List()->topLevelItem(i));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, keys, rect.center());
    }

    void Click(const char* buttonName) {
        QTest::mouseClick(Env.Child<QWidget>(buttonName), Qt::LeftButton);
    }

    TMainWindowTestEnv Env;
    std::vector<TAxTask*> Shown;
};

// The repeated GIF in the first call and the PNG added again in the second call are both skipped,
// which leaves two rows. Only the first add selects and shows row 0, which gives a single
// TaskSelected.
TEST_F(TaskListViewTest, AddingFilesFillsRowsSkipsDuplicatesAndSelectsTheFirst) {
    const QString gif = Env.Gif("anim.gif", 3, 40, 30);
    const QString png = Env.Png("still.png", 20, 10);
    View()->AddFiles({gif, png, gif});
    View()->AddFiles({png});

    ASSERT_EQ(List()->topLevelItemCount(), 2);
    const QTreeWidgetItem* row = List()->topLevelItem(0);
    EXPECT_EQ(row->text(tcNumber), "1");
    EXPECT_EQ(row->text(tcFileName), "anim.gif");
    EXPECT_TRUE(row->text(tcOutputFormat).startsWith('.'));
    EXPECT_EQ(row->text(tcProgress), "");
    EXPECT_EQ(row->text(tcFrameCount), "3");
    EXPECT_EQ(row->text(tcSize), "40 x 30");
    EXPECT_EQ(row->text(tcFilePath), QString::fromStdString(Env.Dir().Path()));
    EXPECT_EQ(row->checkState(tcNumber), Qt::Checked);
    EXPECT_EQ(TTaskListView::ItemImage(row), tiGif);
    EXPECT_EQ(TTaskListView::ItemImage(List()->topLevelItem(1)), tiPng);
    EXPECT_EQ(List()->topLevelItem(1)->text(tcSize), "20 x 10");

    EXPECT_EQ(List()->currentItem(), row);
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], Tasks().Items(0));
    EXPECT_EQ(View()->CurrentTask(), Tasks().Items(0));
    EXPECT_EQ(View()->FindListItem(Tasks().Items(1)), List()->topLevelItem(1));
}

// Shown holds two entries: the first add and the click on row 1. Adding z.gif neither moves the
// focus nor selects another task.
TEST_F(TaskListViewTest, AddingToAListWithAFocusedRowLeavesTheFocus) {
    AddGifs(2);
    ClickRow(1);
    View()->AddFiles({Env.Gif("z.gif")});
    EXPECT_EQ(List()->currentItem(), List()->topLevelItem(1));
    EXPECT_EQ(Shown.size(), 2u);
}

// The text file stops the add at once. a.gif stays, c.gif is never added, and no row is focused or
// shown.
TEST_F(TaskListViewTest, AnInvalidFileStopsTheAddWithItsMessage) {
    const QString text = Env.Text("notes.gif");
    View()->AddFiles({Env.Gif("a.gif"), text, Env.Gif("c.gif")});

    EXPECT_EQ(RowNames(), QStringList{"a.gif"});
    ASSERT_EQ(Env.Boxes().Texts().size(), 1u);
    EXPECT_EQ(Env.Boxes().Texts()[0],
              "Invalid file type:\r\n" + text.toStdString() + "\r\n(not a GIF file)");
    // The first row is not focused after a failed add.
    EXPECT_EQ(List()->currentItem(), nullptr);
    EXPECT_TRUE(Shown.empty());
}

// Rows b and c are selected, with c focused. No keeps all four rows. Yes removes both rows,
// renumbers the rest from 1, and moves the focus to the first row.
TEST_F(TaskListViewTest, RemoveSelectedAsksAndRemovesOnYesOnly) {
    AddGifs(4);
    ClickRow(1);
    ClickRow(2, Qt::ControlModifier);

    Env.Boxes().QueueAnswer(kIdNo);
    Click("btnRemove");
    EXPECT_EQ(RowNames(), (QStringList{"a.gif", "b.gif", "c.gif", "d.gif"}));
    EXPECT_EQ(Env.Boxes().Texts().back(), "Remove selected tasks now?");

    Env.Boxes().QueueAnswer(kIdYes);
    Click("btnRemove");
    EXPECT_EQ(RowNames(), (QStringList{"a.gif", "d.gif"}));
    EXPECT_EQ(Tasks().Count(), 2);
    EXPECT_EQ(List()->topLevelItem(1)->text(tcNumber), "2");
    // The focused row went, so the first row is focused, selected and shown.
    EXPECT_EQ(List()->currentItem(), List()->topLevelItem(0));
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(Shown.back(), Tasks().Items(0));
}

TEST_F(TaskListViewTest, RemoveWithNothingSelectedRemovesNothingAndSelectsTheFocusedRow) {
    AddGifs(3);
    ClickRow(2);
    // A Ctrl click on the focused, selected row deselects it but keeps the focus, which leaves
    // nothing selected.
    ClickRow(2, Qt::ControlModifier); // focused, no longer selected
    ASSERT_TRUE(SelectedRows().empty());

    Env.Boxes().QueueAnswer(kIdYes);
    // Nothing selected means nothing is removed. The focused row 2 becomes selected and its task
    // is shown again.
    Click("btnRemove");
    EXPECT_EQ(Tasks().Count(), 3);
    EXPECT_EQ(SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(Shown.back(), Tasks().Items(2));
}

// No keeps all three rows. After Yes, the list is empty and the view signals a null task.
TEST_F(TaskListViewTest, RemoveAllAsksThenEmptiesListAndShowsTheHint) {
    AddGifs(3);
    Env.Boxes().QueueAnswer(kIdNo);
    Click("btnRemoveAll");
    EXPECT_EQ(Tasks().Count(), 3);
    EXPECT_EQ(Env.Boxes().Texts().back(), "Remove all tasks now?");

    Env.Boxes().QueueAnswer(kIdYes);
    Click("btnRemoveAll");
    EXPECT_EQ(Tasks().Count(), 0);
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    EXPECT_EQ(Shown.back(), nullptr);

    // The grey hint sits in the lower half of the empty list, centred.
    const QImage picture = List()->viewport()->grab().toImage();
    // The extremes start beyond the picture, so any grey pixel moves them. greyRight staying at -1
    // means no grey pixel was drawn.
    int greyLeft = picture.width(), greyRight = -1, greyTop = picture.height();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) == QColor(0x80, 0x80, 0x80)) {
                greyLeft = std::min(greyLeft, x);
                greyRight = std::max(greyRight, x);
                greyTop = std::min(greyTop, y);
            }
    ASSERT_GE(greyRight, 0) << "no hint drawn";
    EXPECT_GE(greyTop, picture.height() / 2);
    // For a centred hint, the left and right edges add up to about the width, with 8 pixels of
    // tolerance.
    EXPECT_NEAR(greyLeft + greyRight, picture.width(), 8);
}

TEST_F(TaskListViewTest, MoveKeepsSelectedBlocksTogetherAndStopsAtTheEnd) {
    struct TCase {
        const char* Button;
        std::vector<int> Select;
        QStringList Order;
        std::vector<int> SelectedAfter;
    };
    // Selected rows move one step and keep their order. A block of adjacent selected rows moves
    // together. A selection touching the top (for Up) or the bottom (for Down) does not move at
    // all. For example, Up with b and d selected gives b a d c e, with rows 0 and 2 selected.
    const TCase cases[] = {
        {"btnUp", {1, 3}, {"b.gif", "a.gif", "d.gif", "c.gif", "e.gif"}, {0, 2}},
        {"btnUp", {0, 1}, {"a.gif", "b.gif", "c.gif", "d.gif", "e.gif"}, {0, 1}},
        {"btnUp", {2, 3}, {"a.gif", "c.gif", "d.gif", "b.gif", "e.gif"}, {1, 2}},
        {"btnDown", {1, 3}, {"a.gif", "c.gif", "b.gif", "e.gif", "d.gif"}, {2, 4}},
        {"btnDown", {3, 4}, {"a.gif", "b.gif", "c.gif", "d.gif", "e.gif"}, {3, 4}},
    };
    // Filled before the loop, so the first case's Remove all also finds five rows to clear.
    AddGifs(5);
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Button) + " from " + std::to_string(c.Select[0]));
        // Each case starts again from a, b, c, d, e: Yes confirms Remove all, and five new rows
        // are added.
        Env.Boxes().QueueAnswer(kIdYes);
        Click("btnRemoveAll");
        AddGifs(5);
        ClickRow(c.Select[0]);
        for (size_t i = 1; i < c.Select.size(); ++i)
            ClickRow(c.Select[i], Qt::ControlModifier);
        QTreeWidgetItem* focused = List()->currentItem();
        const QString focusedName = focused->text(tcFileName);
        // Unchecking whatever file sits in row 4 lets the test see that the check state travels
        // with its row.
        List()->topLevelItem(4)->setCheckState(tcNumber, Qt::Unchecked);
        const QString uncheckedName = List()->topLevelItem(4)->text(tcFileName);

        Click(c.Button);
        EXPECT_EQ(RowNames(), c.Order);
        EXPECT_EQ(SelectedRows(), c.SelectedAfter);
        EXPECT_EQ(List()->currentItem()->text(tcFileName), focusedName);
        for (int i = 0; i < 5; ++i) {
            const QTreeWidgetItem* row = List()->topLevelItem(i);
            EXPECT_EQ(row->text(tcNumber), QString::number(i + 1));
            EXPECT_EQ(row->checkState(tcNumber) == Qt::Unchecked,
                      row->text(tcFileName) == uncheckedName);
            // The project's tasks are reordered in step with the rows, so row i still maps to task
            // i.
            EXPECT_EQ(TTaskListView::ItemTask(row), Tasks().Items(i));
        }
    }
}

TEST_F(TaskListViewTest, MovingDoesNotReloadTheShownTask) {
    AddGifs(3);
    ClickRow(1);
    const size_t loads = Shown.size();
    Click("btnUp");
    // A move keeps the same task focused, so no TaskSelected is emitted.
    EXPECT_EQ(Shown.size(), loads);
}

TEST_F(TaskListViewTest, CheckAllSetsEveryRowButNoTask) {
    AddGifs(3);
    List()->topLevelItem(1)->setCheckState(tcNumber, Qt::Unchecked);
    auto* checkAll = Env.Child<QCheckBox>("cbxCheck");
    ASSERT_TRUE(checkAll->isChecked());

    // Clicked 6 pixels from the left, at mid height.
    QTest::mouseClick(checkAll, Qt::LeftButton, {}, QPoint(6, checkAll->height() / 2));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(List()->topLevelItem(i)->checkState(tcNumber), Qt::Unchecked);
    // Only the rows' check marks change. The task's own Checked flag stays true.
    EXPECT_TRUE(Tasks().Items(0)->Checked);

    // The second click checks every row again, including row 1, which was unchecked by hand before
    // the first click.
    QTest::mouseClick(checkAll, Qt::LeftButton, {}, QPoint(6, checkAll->height() / 2));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(List()->topLevelItem(i)->checkState(tcNumber), Qt::Checked);
}

TEST_F(TaskListViewTest, KeysActOnlyWhileTheListHasTheFocus) {
    AddGifs(3);
    auto* output = Env.Child<QLineEdit>("edtOutput");
    ASSERT_NE(output, nullptr);
    output->setFocus();
    // With the focus in the output edit, Delete and Ctrl+A reach the edit, not the list: no box is
    // shown and the selection stays on row 0.
    QTest::keyClick(output, Qt::Key_Delete);
    QTest::keyClick(output, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(Env.Boxes().Texts().empty());
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});

    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2}));
    Env.Boxes().QueueAnswer(kIdYes);
    QTest::keyClick(List(), Qt::Key_Delete);
    // One Delete asks a single question and, after Yes, removes all three selected rows.
    EXPECT_EQ(Env.Boxes().Texts(), std::vector<std::string>{"Remove selected tasks now?"});
    EXPECT_EQ(Tasks().Count(), 0);
}

TEST_F(TaskListViewTest, DeleteDoesNothingWhileRemoveIsDisabled) {
    AddGifs(1);
    Env.Child<QWidget>("btnRemove")->setEnabled(false);
    // The list's Delete key follows the Remove button's enabled state, so no question is asked and
    // the task stays.
    QTest::keyClick(List(), Qt::Key_Delete);
    EXPECT_TRUE(Env.Boxes().Texts().empty());
    EXPECT_EQ(Tasks().Count(), 1);
}

TEST_F(TaskListViewTest, DoubleClickOnASelectedRowAsksForTheTaskSettings) {
    int requests = 0;
    QObject::connect(View(), &TTaskListView::MoreInfoRequested, [&] { ++requests; });
    AddGifs(2);
    // The main window opens the task's settings dialog for it: leave that with Escape.
    QTimer closer;
    // A double-click makes the main window open the task's settings dialog, which would block this
    // test. The timer sends Escape to any modal dialog every 10 ms. It is a local object, so it
    // stops when the test ends.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    closer.start(10);
    const QRect rect = List()->visualItemRect(List()->topLevelItem(1));
    // A real double-click: press and release, then the double-click press and its release.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, rect.center());
    // The first click selects row 1, so the following double-click falls on a selected row and
    // gives exactly one request.
    EXPECT_EQ(requests, 1);
}

} // namespace
