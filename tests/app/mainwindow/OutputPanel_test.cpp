/*
 * Tests the main window's output panel on a list of five GIF tasks, driving it through real clicks
 * and key presses and then reading both the widgets and the project's tasks. Some settings follow
 * only the focused row (title), others every selected row (video format, quality, image format),
 * and the output folder is project-wide. The second fixture opens the real options dialog and the
 * task info dialog, answering them through AnswerNextModal, and counts the message boxes they
 * cause.
 */
#include "MainWindowFixture.h"

#include "mainwindow/OutputPanel.h"
#include "mainwindow/VideoFormatCombo.h"
#include "project/AxConfig.h"
#include "project/AxProj.h"
#include "project/BaseProjMsgBox.h"
#include "shell/UIUtils.h"
#include "widgets/Pickers.h"
#include "widgets/SknButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace loopconv;

namespace {

class OutputPanel : public TMainWindowTest {
protected:
    // Five tasks, a to e, each made from the default small GIF. Their titles default to the file
    // name without extension.
    OutputPanel() {
        std::vector<std::string> files;
        for (const char* name : {"a.gif", "b.gif", "c.gif", "d.gif", "e.gif"})
            files.push_back(MakeGif(name));
        AddTasks(files);
    }

    // selectAll first, so the typed text replaces the old value. keyClicks sends the characters
    // one by one, so change handlers run on every keystroke.
    void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Rows 0..2 selected, row 3 focused (and selected); row 4 left alone.
    void SelectFirstFour() {
        // A plain click makes row 0 the only selected row. Each Ctrl click then adds a row and
        // makes it current, so row 3 ends up focused.
        ClickRow(0);
        for (int i = 1; i < 4; ++i)
            ClickRow(i, Qt::ControlModifier);
    }

    // Member initializers run after the base constructor, so the window exists. They run before
    // this class's constructor body adds the tasks. Find also fails the test if a name is not
    // found.
    QLineEdit* edtOutput = Find<QLineEdit>("edtOutput");
    QLineEdit* edtTitle = Find<QLineEdit>("edtTitle");
    QCheckBox* cbxUseInput = Find<QCheckBox>("cbxUseInput");
    QComboBox* cbVF = Find<QComboBox>("cbVF");
    QComboBox* cbQuality = Find<QComboBox>("cbQuality");
    QComboBox* cbFormat = Find<QComboBox>("cbFormat");
    QLabel* lblExt = Find<QLabel>("lblExt");
};

// The task's fields are set directly, and the click on its row loads them into the panel. The
// video format column still shows ".avi", the default video format.
TEST_F(OutputPanel, ShowsTheFocusedTaskWithoutChangingAnyTask) {
    Task(1).Title = "second";
    Task(1).ImageQuality = 85;
    Task(1).ImageFormat = 1;
    ClickRow(1);
    EXPECT_EQ(edtTitle->text(), "second");
    EXPECT_EQ(cbQuality->currentText(), "85");
    EXPECT_EQ(cbFormat->currentText(), "JPEG");
    EXPECT_EQ(lblExt->text(), ".avi");
    EXPECT_EQ(edtOutput->text().toStdString(), Outputs);
    EXPECT_TRUE(edtTitle->isEnabled());
    // Loading fires no change handler: the other rows' tasks keep their own values.
    ClickRow(2);
    EXPECT_EQ(Task(1).Title, "second");
    EXPECT_EQ(Task(1).ImageQuality, 85);
    EXPECT_EQ(Task(2).Title, "c");
    EXPECT_EQ(edtTitle->text(), "c");
}

// Ticking Use input shows the input folder. Typing a folder without a trailing slash stores it
// with one and unticks the box. A folder typed with a slash is stored as it is.
TEST_F(OutputPanel, TypedOutputFolderGetsItsDelimiterAndUnticksUseInput) {
    ClickRow(0);
    Click(cbxUseInput);
    ASSERT_TRUE(Form().Project().UseInputDir);
    EXPECT_EQ(edtOutput->text().toStdString(), Inputs);
    Type(edtOutput, "/tmp/elsewhere");
    EXPECT_EQ(Form().Project().OutputDir, "/tmp/elsewhere/");
    EXPECT_FALSE(Form().Project().UseInputDir);
    EXPECT_FALSE(cbxUseInput->isChecked());
    Type(edtOutput, "/tmp/other/");
    EXPECT_EQ(Form().Project().OutputDir, "/tmp/other/");
    // Every task writes there.
    EXPECT_EQ(Form().Project().GetOutputFolder(Task(4)), "/tmp/other/");
}

// While Use input is ticked, the edit shows the input folder but the project keeps its own
// OutputDir, which comes back in the edit once the box is unticked.
TEST_F(OutputPanel, UseInputPathKeepsTheProjectFolderForLater) {
    ClickRow(2);
    Click(cbxUseInput);
    EXPECT_EQ(edtOutput->text().toStdString(), Inputs);
    EXPECT_EQ(Form().Project().OutputDir, Outputs);
    Click(cbxUseInput);
    EXPECT_FALSE(Form().Project().UseInputDir);
    EXPECT_EQ(edtOutput->text().toStdString(), Outputs);
}

// Four rows are selected, but only the focused row 3 takes the title.
TEST_F(OutputPanel, TitleChangesTheFocusedTaskOnly) {
    SelectFirstFour();
    Type(edtTitle, "clip");
    EXPECT_EQ(Task(3).Title, "clip");
    for (int i : {0, 1, 2, 4})
        EXPECT_NE(Task(i).Title, "clip") << i;
}

// Two Down keys move the combo to a new format. Each of the four selected rows takes it, both in
// its task and in its Format column. Row 4 keeps format 4 and ".avi".
TEST_F(OutputPanel, FormatChangeReachesEverySelectedRow) {
    SelectFirstFour();
    cbVF->setFocus();
    QTest::keyClick(cbVF, Qt::Key_Down);
    QTest::keyClick(cbVF, Qt::Key_Down);
    const int chosen = GetSelectedVideoFormat(cbVF);
    ASSERT_EQ(chosen, 9); // the third offered format, MP4
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Task(i).VideoFormat, chosen) << i;
        EXPECT_EQ(Row(i)->text(TTaskRows::kColumnFormat), ".mp4") << i;
    }
    EXPECT_EQ(Task(4).VideoFormat, 4);
    EXPECT_EQ(Row(4)->text(TTaskRows::kColumnFormat), ".avi");
    EXPECT_EQ(lblExt->text(), ".mp4");
    // The hidden frame-rate field follows the format, so a run start stores the right rate.
    EXPECT_EQ(Find<QComboBox>("cbFPS")->currentText(), QString::number(Task(3).FrameRate));
}

// Quality keeps the low eight bits: "300" becomes 300 - 256 = 44. Text with no number, such as
// "abc", stores 100. The box keeps showing exactly what was typed, and the unselected row 4 keeps
// the configured default.
TEST_F(OutputPanel, QualityKeepsItsLowEightBitsAndLettersMeanHundred) {
    struct TCase {
        const char* Typed;
        int Stored;
    };
    for (const TCase& c : {TCase{"300", 44}, TCase{"abc", 100}, TCase{"70", 70}}) {
        // Each case selects the rows again, so every typed value reaches the same four tasks.
        SelectFirstFour();
        Type(cbQuality->lineEdit(), c.Typed);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Task(i).ImageQuality, c.Stored) << c.Typed << " row " << i;
        EXPECT_EQ(Task(4).ImageQuality, Config().DefImageQuality()) << c.Typed;
        EXPECT_EQ(cbQuality->currentText(), c.Typed);
    }
}

// Up changes the image format of the selected rows. Row 4 keeps the value the combo moved away
// from.
TEST_F(OutputPanel, ImageFormatGoesToEverySelectedRow) {
    SelectFirstFour();
    cbFormat->setFocus();
    QTest::keyClick(cbFormat, Qt::Key_Up);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Task(i).ImageFormat, cbFormat->currentIndex()) << i;
    EXPECT_NE(Task(4).ImageFormat, cbFormat->currentIndex());
}

// Every offered format id must have both an icon file name and an icon that loads. Id 38 has
// neither, so an empty name gives a null icon.
TEST_F(OutputPanel, FormatBoxDrawsTheIconsOfTheProgramFolder) {
    auto* combo = static_cast<TVideoFormatCombo*>(cbVF);
    for (int i = 0; i < combo->count(); ++i) {
        const int id = combo->itemData(i).toInt();
        EXPECT_FALSE(FormatIconFile(id).empty()) << id;
        EXPECT_FALSE(combo->FormatIcon(id).isNull()) << id;
    }
    EXPECT_EQ(FormatIconFile(16), "mpeg2.png");
    EXPECT_EQ(FormatIconFile(38), "");
    EXPECT_TRUE(combo->FormatIcon(38).isNull());
}

// Clicks the dialog's skinned OK button at its centre, as a user would.
void PressOk(QWidget* dialog) {
    auto* ok = dialog->findChild<TsknButton*>("btnOkMe");
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
}

// Replaces the text of the dialog's quality combo with the given characters.
void TypeQuality(QWidget* dialog, const char* quality) {
    auto* edit = dialog->findChild<QComboBox*>("cbQuality")->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, quality);
}

// The real options dialog, answered by clicks and keys.
class OptionsQuestion : public OutputPanel {
protected:
    // The answer is armed before the click, because the click only returns once the dialog is
    // closed. The result is the number of message boxes shown meanwhile, taken from the size
    // before and after.
    int Asked(std::function<void(QWidget*)> answer) {
        AnswerNextModal(std::move(answer));
        const size_t before = Boxes().size();
        Click(Find<TsknButton>("btnOption"));
        return static_cast<int>(Boxes().size() - before);
    }
};

// The question comes only when a changed dialog is closed with OK. Unchanged OK, Escape, and
// Escape after a change show no box. With no queued answer the question gets No, so task 0 keeps
// quality 100.
TEST_F(OptionsQuestion, AskedOnlyAfterAChangeClosedWithOk) {
    EXPECT_EQ(Asked(PressOk), 0) << "nothing changed";
    EXPECT_EQ(Asked([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }), 0);
    EXPECT_EQ(Asked([](QWidget* dialog) {
                  TypeQuality(dialog, "70");
                  QTest::keyClick(dialog, Qt::Key_Escape);
              }),
              0)
        << "cancelled";
    EXPECT_EQ(Asked([](QWidget* dialog) {
                  TypeQuality(dialog, "70");
                  PressOk(dialog);
              }),
              1);
    EXPECT_EQ(Boxes().back(), "Apply default setting to current output setting?");
    EXPECT_EQ(Task(0).ImageQuality, 100) << "answered No";
}

// The queued Yes answers the question, so all five tasks take the new default quality of 70,
// including the unselected rows, and the panel shows it.
TEST_F(OptionsQuestion, YesAppliesTheDefaultsToEveryTask) {
    ClickRow(0);
    Env.Boxes().QueueAnswer(kIdYes);
    ASSERT_EQ(Asked([](QWidget* dialog) {
                  TypeQuality(dialog, "70");
                  PressOk(dialog);
              }),
              1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Task(i).ImageQuality, 70) << i;
    EXPECT_EQ(cbQuality->currentText(), "70");
}

// The queued Yes confirms Remove all. With no tasks left, a changed dialog closed with OK asks
// nothing.
TEST_F(OptionsQuestion, NotAskedWithAnEmptyList) {
    Env.Boxes().QueueAnswer(kIdYes);
    Click(Find<QWidget>("btnRemoveAll"));
    ASSERT_EQ(Form().Project().Tasks.Count(), 0);
    EXPECT_EQ(Asked([](QWidget* dialog) {
                  TypeQuality(dialog, "70");
                  PressOk(dialog);
              }),
              0);
}

// The first dialog is left with Escape, so the panel still shows the old title "b" although the
// task already says "changed". Only the second dialog, closed with OK, reloads the panel.
TEST_F(OutputPanel, MoreInfoReloadsThePanelOnlyAfterOk) {
    ClickRow(1);
    // The task changes while its dialog is open; the panel shows it only after OK.
    AnswerNextModal([this](QWidget* dialog) {
        Task(1).Title = "changed";
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Click(Find<TsknButton>("btnTaskInfo"));
    EXPECT_EQ(edtTitle->text(), "b");
    AnswerNextModal(PressOk);
    Click(Find<TsknButton>("btnTaskInfo"));
    EXPECT_EQ(edtTitle->text(), "changed");
}

TEST_F(OutputPanel, FolderButtonTakesThePickedFolderWithItsDelimiter) {
    ClickRow(0);
    Click(cbxUseInput);
    QString picked = "/tmp/picked";
    // Installs only the second picker slot, which is the one the folder button uses here. The
    // lambda holds picked by reference, so later changes to picked alter what it returns.
    SetPickers(
        {nullptr, [&picked](QWidget*, const QString&, const QString&) { return picked; }, nullptr});
    // The folder button is a tool button inside the output line edit.
    auto* folderButton = edtOutput->findChild<QToolButton*>();
    ASSERT_NE(folderButton, nullptr);
    Click(folderButton);
    EXPECT_EQ(Form().Project().OutputDir, "/tmp/picked/");
    EXPECT_EQ(edtOutput->text(), "/tmp/picked/");
    EXPECT_FALSE(Form().Project().UseInputDir);
    EXPECT_FALSE(cbxUseInput->isChecked());
    // An empty result stands for a cancelled dialog, and the stored folder must stay as it was.
    picked.clear(); // cancelled
    Click(folderButton);
    EXPECT_EQ(Form().Project().OutputDir, "/tmp/picked/");
    // Removes the installed pickers, whose lambda refers to the local picked.
    SetPickers({});
}

} // namespace
