/*
 * Drives the main window through whole conversion runs and checks what the user sees: the progress
 * bar and counter, each row's percentages and icon, the message boxes, which buttons are enabled,
 * and the files left in the output folder. ConvertRun records every progress-bar value and every
 * row progress text through signal connections made in its constructor, so a test can compare the
 * full sequence once WaitForRunEnd returns. A message-box answer has to be queued with
 * Env.Boxes().QueueAnswer before the action that raises the box. OverwriteDuringARun adds a
 * polling timer that answers each overwrite prompt of a real run with a scripted click or key.
 */
#include "MainWindowFixture.h"

#include "dialogs/OverwriteFrm.h"
#include "loopconv/ConvertThreadV.h"
#include "mainwindow/TaskIcons.h"
#include "mainwindow/TaskListView.h"
#include "project/AxProj.h"
#include "project/BaseProjMsgBox.h"
#include "widgets/SknButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

using namespace loopconv;
using namespace testing_support;

namespace {

// Exact texts of the two questions a run can ask; the tests compare the recorded boxes against
// them.
constexpr const char* kCancelQuestion = "Cancel conversion now?";
constexpr const char* kDoneQuestion =
    "Convert successfully. Click [Yes] to open the folder of the output file.";

// rfind from position 0 can only match at the start, so this is true just when text begins with
// start.
bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

class ConvertRun : public TMainWindowTest {
protected:
    ConvertRun() {
        // Stores the counter text at the moment the bar changes, so each pair shows that the
        // counter was already updated when the bar moved; the form is the context object, so the
        // connection ends with the form.
        QObject::connect(Bar, &QProgressBar::valueChanged, &Form(), [this](int value) {
            BarSteps.emplace_back(value, Counter->text().toStdString());
        });
        QObject::connect(
            List(), &QTreeWidget::itemChanged, &Form(), [this](QTreeWidgetItem* row, int column) {
                // Only non-empty texts in the progress column are kept, so clearing a row or
                // editing other columns leaves RowSteps alone.
                if (column == TTaskRows::kColumnProgress && !row->text(column).isEmpty())
                    RowSteps[List()->indexOfTopLevelItem(row)].push_back(
                        row->text(column).toStdString());
            });
    }

    // Three tasks; the second is big enough to be cancelled while it runs.
    void AddThreeTasks() {
        AddTasks({MakeGif("a.gif"), MakeGif("b.gif", 120, 320, 240), MakeGif("c.gif")});
    }
    // Idle means both the form's own flag and the visible controls agree that no run is going:
    // Convert shown, Cancel hidden, and adding tasks and editing the title enabled again.
    bool Idle() {
        return !Form().Converting() && btnConvert->isVisible() && !btnCancel->isVisible() &&
               Find<QWidget>("btnAdd")->isEnabled() && Find<QLineEdit>("edtTitle")->isEnabled();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Outputs + name); }
    // The icon index the task list shows for that row, compared against the TTaskRows constants
    // and tiGif.
    int Icon(int row) { return Rows->RowIcon(Row(row)); }
    // Three tasks; Cancel is clicked while the second runs and the question answered.
    void CancelDuringTheSecondTask(int answer) {
        AddThreeTasks();
        // The answer is queued before the run starts, so it is waiting when Cancel raises the
        // cancel question.
        Env.Boxes().QueueAnswer(answer);
        Click(btnConvert);
        WaitForCounter("2 / 3");
        Click(btnCancel);
    }
    void WaitForCounter(const char* text) {
        // Stops waiting also when the run ends, so a run that finishes before reaching text does
        // not block; the next assert then fails with a message instead of the caller clicking
        // Cancel on an idle form.
        ASSERT_TRUE(WaitUntil([&] { return Counter->text() == text || !Form().Converting(); }));
        ASSERT_TRUE(Form().Converting()) << "the run ended before " << text;
    }

    // These lookups run after the base fixture's constructor, so the main window and its children
    // already exist.
    QProgressBar* Bar = Find<QProgressBar>("ProgressBar1");
    QLabel* Counter = Find<QLabel>("lblProgress");
    TsknButton* btnConvert = Find<TsknButton>("btnConvert");
    TsknButton* btnCancel = Find<TsknButton>("btnCancel");
    TsknButton* btnExtract = Find<TsknButton>("btnExtract");
    // Pairs of bar value and counter text, in the order the bar changed.
    std::vector<std::pair<int, std::string>> BarSteps;
    // Progress texts keyed by row index, in the order each row showed them.
    std::map<int, std::vector<std::string>> RowSteps;
};

TEST_F(ConvertRun, ThreeTasksCountBarAndRowsUpToDone) {
    AddTasks({MakeGif("a.gif"), MakeGif("b.gif"), MakeGif("c.gif")});
    Click(btnConvert);
    EXPECT_TRUE(Form().Converting());
    EXPECT_TRUE(btnCancel->isVisible());
    EXPECT_FALSE(btnConvert->isVisible());
    EXPECT_FALSE(Find<QWidget>("btnRemove")->isEnabled());
    EXPECT_FALSE(Find<QWidget>("cbVF")->isEnabled());
    ASSERT_TRUE(WaitForRunEnd());

    // 100 × 1/3 = 33.3 gives 33 and 100 × 2/3 = 66.7 gives 67, so the bar value is rounded, not
    // truncated, and the counter reads "k / 3" by the time the bar moves.
    const std::vector<std::pair<int, std::string>> expected{
        {33, "1 / 3"}, {67, "2 / 3"}, {100, "3 / 3"}};
    EXPECT_EQ(BarSteps, expected);
    EXPECT_TRUE(Bar->isVisible());
    for (int i = 0; i < 3; ++i) {
        // At least two entries means the row showed an intermediate percentage before its final
        // 100%.
        ASSERT_GE(RowSteps[i].size(), 2u) << "row " << i << " shows its own percentages";
        EXPECT_EQ(RowSteps[i].back(), "100%");
        EXPECT_EQ(Row(i)->text(TTaskRows::kColumnProgress), "100%");
        EXPECT_EQ(Icon(i), TTaskRows::kIconDone);
    }
    EXPECT_TRUE(Exists("a.avi") && Exists("b.avi") && Exists("c.avi"));
    EXPECT_EQ(Boxes(), std::vector<std::string>{kDoneQuestion});
    EXPECT_TRUE(Idle());
}

TEST_F(ConvertRun, NothingStartsWithoutACheckedRow) {
    // With an empty list the first click gives the "add" message; the row added next is unchecked,
    // so the second click gives the "select" message.
    Click(btnConvert);
    AddTasks({MakeGif("a.gif")});
    Row(0)->setCheckState(0, Qt::Unchecked);
    Click(btnConvert);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Please add gif files you want to convert.",
                                                 "Please select gif files you want to convert."}));
    EXPECT_TRUE(Idle());
    // No worker exists, so neither refused click started a thread.
    EXPECT_EQ(Form().Project().Worker(), nullptr);
}

TEST_F(ConvertRun, AnErrorInTheFirstTaskEndsTheRun) {
    AddThreeTasks();
    // Damaged after it was added: the engine meets it during the run.
    WriteBytes(Inputs + "a.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0});
    Click(btnConvert);
    ASSERT_TRUE(WaitForRunEnd());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(StartsWith(Boxes()[0], "Conversion failed!\r\n\r\nError message:\r\n"))
        << Boxes()[0];
    // The message must carry error text after the fixed prefix, not just the prefix.
    EXPECT_GT(Boxes()[0].size(),
              std::string("Conversion failed!\r\n\r\nError message:\r\n").size());
    EXPECT_EQ(Icon(0), TTaskRows::kIconFailed);
    EXPECT_EQ(Icon(1), tiGif) << "a task the run did not get to keeps its type icon";
    // The run stops at the first error, so the later tasks write nothing.
    EXPECT_FALSE(Exists("b.avi"));
    EXPECT_TRUE(Idle());
}

TEST_F(ConvertRun, CancelAnsweredNoChangesNothing) {
    // Answering No leaves the run going; all three tasks still finish and c.avi is written.
    CancelDuringTheSecondTask(kIdNo);
    EXPECT_EQ(Boxes(), std::vector<std::string>{kCancelQuestion});
    EXPECT_TRUE(Form().Converting());
    EXPECT_TRUE(btnCancel->isVisible());
    ASSERT_TRUE(WaitForRunEnd());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Icon(i), TTaskRows::kIconDone) << i;
    EXPECT_TRUE(Exists("c.avi"));
}

TEST_F(ConvertRun, CancelAnsweredYesDuringTheSecondTask) {
    CancelDuringTheSecondTask(kIdYes);
    // Checked straight after the click returns, while the cancelled worker may still be running.
    EXPECT_TRUE(Idle()) << "idle at once, without waiting for the worker";
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(Icon(0), TTaskRows::kIconDone);
    EXPECT_EQ(Icon(1), TTaskRows::kIconFailed);
    EXPECT_EQ(Icon(2), tiGif);
    // No error box for the user's own cancel; one task was done, so the question comes.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{kCancelQuestion, kDoneQuestion}));
    // The task that was cancelled leaves no output, and the third task never starts.
    EXPECT_FALSE(Exists("b.avi"));
    EXPECT_FALSE(Exists("c.avi"));
}

TEST_F(ConvertRun, LateMessagesOfACancelledRunAreDropped) {
    CancelDuringTheSecondTask(kIdYes);
    // The cancelled worker ends and queues its last messages, which stay unhandled...
    const TConvertThreadV* first = Form().Project().Worker();
    while (!first->Finished()) {
        // Delivers only queued calls posted to the application object, so the worker can finish
        // while the calls it queued for the form stay pending.
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // ...until the next run has started (with no output in the way).
    std::filesystem::remove(Outputs + "a.avi");
    // Calls click directly and then processes events once, so the stale messages of the old run
    // are handled right after the new run has started.
    btnConvert->click();
    QApplication::processEvents();
    EXPECT_TRUE(Form().Converting()) << "the old run's error message ended the new run";
    ASSERT_TRUE(WaitForRunEnd());
    // Exactly one done question over both runs, so the late end of the cancelled run added none.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{kCancelQuestion, kDoneQuestion}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Icon(i), TTaskRows::kIconDone) << i;
}

TEST_F(ConvertRun, ClosingDuringARunAsksFirst) {
    AddThreeTasks();
    Click(btnConvert);
    WaitForCounter("2 / 3");
    // With no answer queued, the close only raises the cancel question and the window stays open
    // with the run going.
    Form().close();
    EXPECT_EQ(Boxes(), std::vector<std::string>{kCancelQuestion});
    EXPECT_TRUE(Form().isVisible());
    EXPECT_TRUE(Form().Converting());
    Env.Boxes().QueueAnswer(kIdYes); // to the cancel question
    Form().close();
    EXPECT_FALSE(Form().isVisible());
    ASSERT_TRUE(WaitForRunEnd());
}

TEST_F(ConvertRun, OptionsChangedDuringARunAskNothing) {
    AddThreeTasks();
    Click(btnConvert);
    WaitForCounter("2 / 3");
    // The handler is registered before the click, since the options dialog is modal and the click
    // does not return until it is closed.
    AnswerNextModal([](QWidget* dialog) {
        auto* quality = dialog->findChild<QComboBox*>("cbQuality")->lineEdit();
        quality->selectAll();
        QTest::keyClicks(quality, "70");
        Click(dialog->findChild<TsknButton*>("btnOkMe"));
    });
    Click(Find<TsknButton>("btnOption"));
    // Changing an option while converting raises no message box.
    EXPECT_TRUE(Boxes().empty());
    ASSERT_TRUE(WaitForRunEnd());
}

TEST_F(ConvertRun, ExtractWithoutBatchConvertsOnlyTheFocusedTask) {
    AddTasks({MakeGif("a.gif"), MakeGif("b.gif"), MakeGif("c.gif")});
    ClickRow(1);
    // The focused row is converted even though it is unchecked, and its check state is left as it
    // was.
    Row(1)->setCheckState(0, Qt::Unchecked);
    Click(btnExtract);
    ASSERT_TRUE(WaitForRunEnd());
    const QStringList written = QDir(QString::fromStdString(Outputs)).entryList(QDir::Files);
    // Every written file carries b's prefix, so the checked rows a and c produced nothing.
    EXPECT_EQ(written.filter(QStringLiteral("b_")).size(), 4) << written.join(' ').toStdString();
    EXPECT_EQ(written.size(), 4) << written.join(' ').toStdString();
    EXPECT_EQ(Row(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(Row(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Row(2)->checkState(0), Qt::Checked);
    EXPECT_EQ(Icon(1), TTaskRows::kIconDone);
    EXPECT_EQ(Boxes(), std::vector<std::string>{kDoneQuestion});
}

TEST_F(ConvertRun, BatchExtractConvertsEveryCheckedTask) {
    AddTasks({MakeGif("a.gif"), MakeGif("b.gif"), MakeGif("c.gif")});
    ClickRow(1);
    Row(0)->setCheckState(0, Qt::Unchecked);
    // With batch on, the checked rows are extracted and the focused row no longer decides, so
    // unchecked a gives no files.
    Click(Find<QCheckBox>("cbxBatch"));
    Click(btnExtract);
    ASSERT_TRUE(WaitForRunEnd());
    const QStringList written = QDir(QString::fromStdString(Outputs)).entryList(QDir::Files);
    EXPECT_EQ(written.filter(QStringLiteral("a_")).size(), 0);
    EXPECT_EQ(written.filter(QStringLiteral("b_")).size(), 4);
    EXPECT_EQ(written.filter(QStringLiteral("c_")).size(), 4);
}

TEST_F(ConvertRun, LogoIsDrawnOntoEveryWrittenFrame) {
    QImage logo(50, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const std::string logoFile = Inputs + "logo.png";
    ASSERT_TRUE(logo.save(QString::fromStdString(logoFile)));
    TAxProj& project = Form().Project();
    project.UseLogo = true;
    project.LogoFile = logoFile;
    // Position 3 with margins 10 and 5 puts a 50 × 20 logo at x = 320 − 50 − 10 = 260 and y = 240
    // − 20 − 5 = 215, so it covers 260..309 and 215..234.
    project.LogoPosition = 3;
    project.LogoMarginX = 10;
    project.LogoMarginY = 5;
    TTestGif gif{320, 240, {0x000000, 0x0000FF}, 0, {}};
    gif.Frames = {SolidFrame(0, 0, 320, 240, 0), SolidFrame(0, 0, 320, 240, 1)};
    WriteTestGif(Inputs + "plain.gif", gif);
    AddTasks({Inputs + "plain.gif"});
    Click(btnExtract);
    ASSERT_TRUE(WaitForRunEnd());
    const QStringList written = QDir(QString::fromStdString(Outputs)).entryList(QDir::Files);
    // The GIF has two frames, so two frame files are written, and both must carry the logo.
    ASSERT_EQ(written.size(), 2);
    for (const QString& name : written) {
        const QImage frame(QString::fromStdString(Outputs) + name);
        ASSERT_EQ(frame.size(), QSize(320, 240));
        EXPECT_EQ(frame.pixelColor(260, 215), QColor(Qt::red)) << name.toStdString();
        EXPECT_EQ(frame.pixelColor(309, 234), QColor(Qt::red)) << name.toStdString();
        // One pixel left, one pixel above and one past the bottom-right corner stay free of the
        // logo.
        EXPECT_NE(frame.pixelColor(259, 215), QColor(Qt::red)) << name.toStdString();
        EXPECT_NE(frame.pixelColor(260, 214), QColor(Qt::red)) << name.toStdString();
        EXPECT_NE(frame.pixelColor(310, 235), QColor(Qt::red)) << name.toStdString();
    }
}

// The overwrite prompt of a real run, answered by real clicks and keys.
enum class TPromptAction { Yes, No, YesToAll, Cancel, Escape, CloseButton };

struct TPromptCase {
    const char* Name;
    std::vector<TPromptAction> Actions;
    bool FirstRewritten;
    bool SecondRewritten;
};

class OverwriteDuringARun : public ConvertRun, public ::testing::WithParamInterface<TPromptCase> {
protected:
    // Answers each prompt that appears with the next action.
    void AnswerPrompts(std::vector<TPromptAction> actions) {
        // The form owns the timer, so it stops with the form; it polls every 10 ms because each
        // prompt is modal and opens while the run is going.
        auto* timer = new QTimer(&Form());
        // Actions is captured by value, since the vector passed in is gone before the timer fires.
        QObject::connect(timer, &QTimer::timeout, &Form(), [this, actions] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* form = qobject_cast<TOverwriteForm*>(window);
                if (!form || !form->isVisible() || form->property("answered").toBool())
                    continue;
                // The dynamic property marks a prompt as seen, so a dialog that is still closing
                // on a later tick is neither counted nor answered twice.
                form->setProperty("answered", true);
                Prompts.push_back(form->Prompt()->text().toStdString());
                // A prompt beyond the scripted actions is still recorded, so the size check in the
                // test catches extra prompts.
                if (Prompts.size() <= actions.size())
                    Act(form, actions[Prompts.size() - 1]);
            }
        });
        timer->start(10);
    }
    static void Act(TOverwriteForm* form, TPromptAction action) {
        const auto click = [form](const char* name) {
            auto* button = form->findChild<TsknButton*>(QString::fromLatin1(name));
            // A real mouse click at the button's centre, so the button's own click handling runs.
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        };
        switch (action) {
        case TPromptAction::Yes:
            return click("btnOkMe");
        case TPromptAction::No:
            return click("btnCancelMe");
        case TPromptAction::YesToAll:
            return click("btnAll");
        case TPromptAction::Cancel:
            return click("btnCancel");
        case TPromptAction::Escape:
            return QTest::keyClick(form, Qt::Key_Escape);
        case TPromptAction::CloseButton:
            return click("btnCloseMe");
        }
    }
    bool Rewritten(const std::string& name) const {
        // Both outputs are seeded with the three bytes "old", so a larger file means the run wrote
        // it again.
        return std::filesystem::file_size(Outputs + name) > 3;
    }

    std::vector<std::string> Prompts;
};

TEST_P(OverwriteDuringARun, AnswerDecidesPerFile) {
    const TPromptCase& c = GetParam();
    AddTasks({MakeGif("a.gif"), MakeGif("b.gif")});
    WriteBytes(Outputs + "a.avi", {'o', 'l', 'd'});
    WriteBytes(Outputs + "b.avi", {'o', 'l', 'd'});
    AnswerPrompts(c.Actions);
    Click(btnConvert);
    ASSERT_TRUE(WaitForRunEnd());
    // The case table sets the prompt count: Yes and No ask once per file, Yes to all asks once,
    // and Cancel, Escape and the close button stop the run after the first prompt.
    ASSERT_EQ(Prompts.size(), c.Actions.size());
    // The first prompt names the full path of the first output.
    EXPECT_NE(Prompts[0].find(Outputs + "a.avi"), std::string::npos) << Prompts[0];
    EXPECT_EQ(Rewritten("a.avi"), c.FirstRewritten);
    EXPECT_EQ(Rewritten("b.avi"), c.SecondRewritten);
    EXPECT_TRUE(Idle());
}

// Escape and the close button are expected to act like Cancel: neither file is rewritten.
INSTANTIATE_TEST_SUITE_P(
    Answers, OverwriteDuringARun,
    ::testing::Values(
        TPromptCase{"Yes", {TPromptAction::Yes, TPromptAction::Yes}, true, true},
        TPromptCase{"NoSkipsAndAsksAgain", {TPromptAction::No, TPromptAction::Yes}, false, true},
        TPromptCase{"YesToAllAsksOnce", {TPromptAction::YesToAll}, true, true},
        TPromptCase{"Cancel", {TPromptAction::Cancel}, false, false},
        TPromptCase{"Escape", {TPromptAction::Escape}, false, false},
        TPromptCase{"CloseButton", {TPromptAction::CloseButton}, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
