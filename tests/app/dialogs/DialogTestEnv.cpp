/*
 * Sets up what the dialog tests share and drives widgets the way a user would. A global gtest
 * environment creates one QApplication before the first test and destroys it after the last. It
 * uses the offscreen platform unless QT_QPA_PLATFORM is already set. Each TDialogTestEnv points
 * XDG_DATA_HOME at its temporary folder, resets the configuration and swaps in pickers that count
 * their calls, record the start path and return the Next* fields; its destructor restores the
 * pickers it replaced. The free helpers click, type and choose through QTest, so every change
 * reaches the dialogs as real user input.
 */
#include "DialogTestEnv.h"

#include "project/AxConfig.h"
#include "project/UserFolders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

using namespace loopconv;

namespace {

// The application lives from before the first test to after the last one: a static
// QApplication would be destroyed after parts of Qt it still needs.
class TQtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // A platform already chosen wins; setenv with 1 as its last argument would overwrite it,
        // so this check is what keeps it.
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        FApp = std::make_unique<QApplication>(FArgc, FArgv);
    }
    void TearDown() override { FApp.reset(); }

private:
    int FArgc = 1;
    // QApplication keeps argc by reference and argv's pointers, so both are members that live
    // exactly as long as FApp.
    char FName[17] = "test_app_dialogs";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QApplication> FApp;
};

// Registered by a namespace-scope initialiser, the environment exists before the tests run; gtest
// owns and deletes the object.
[[maybe_unused]] testing::Environment* const QtEnvironment =
    testing::AddGlobalTestEnvironment(new TQtEnvironment);

} // namespace

TDialogTestEnv::TDialogTestEnv() {
    // Set before GetUserDataFolder and ResetConfig run, so that anything they derive from
    // XDG_DATA_HOME lands inside Dir and is thrown away with it.
    setenv("XDG_DATA_HOME", Dir.Path().c_str(), 1);
    QDir().mkpath(QString::fromStdString(GetUserDataFolder()));
    ResetConfig(nullptr);
    TPickers answers;
    answers.OpenFile = [this](QWidget*, const QString&, const QString& start, const QString&) {
        ++PickerCalls;
        AskedStart = start;
        return NextFile;
    };
    answers.SelectFolder = [this](QWidget*, const QString&, const QString& start) {
        ++PickerCalls;
        AskedStart = start;
        return NextFolder;
    };
    answers.PickColour = [this](QWidget*, const QColor&) {
        ++PickerCalls;
        return NextColour;
    };
    // SetPickers hands back the pickers that were in place; they are kept so the destructor can
    // put them back.
    FSystemPickers = SetPickers(answers);
}

TDialogTestEnv::~TDialogTestEnv() {
    SetPickers(FSystemPickers);
    ResetConfig(nullptr);
}

std::string TDialogTestEnv::Gif(const std::string& name, int width, int height) const {
    // A single frame that covers the whole width by height.
    testing_support::TTestGif gif{width, height, {0x0000FF, 0xFF0000}, 1, {}};
    gif.Frames.push_back(testing_support::SolidFrame(0, 0, width, height, 0));
    const std::string path = Dir.File(name);
    testing_support::WriteTestGif(path, gif);
    return path;
}

void ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

void ClickOn(QWidget* control) {
    // Check boxes and radio buttons take clicks on their mark and caption only.
    const bool marked = qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
    // Six pixels from the left lands on the mark; for a box 20 pixels high the click goes to (6,
    // 10). Other controls are clicked at their centre.
    const QPoint spot = marked ? QPoint(6, control->height() / 2) : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, spot);
}

void TypeInto(QWidget* edit, const QString& text) {
    QWidget* target = edit;
    if (auto* combo = qobject_cast<QComboBox*>(edit))
        target = combo->lineEdit();
    target->setFocus();
    // Ctrl+A and Delete empty the field first, so the typed text replaces the old one instead of
    // joining it.
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    // With an input mask the cursor can stay after the cleared blanks; Home moves it back so
    // typing fills the mask from its first position.
    if (auto* line = qobject_cast<QLineEdit*>(target); line && !line->inputMask().isEmpty())
        QTest::keyClick(target, Qt::Key_Home);
    QTest::keyClicks(target, text);
    // Tab moves the focus away, so code that runs when the edit is left sees the new text.
    QTest::keyClick(target, Qt::Key_Tab);
}

void LeaveWithout(QWidget* dialog, TLeaveWay way) {
    if (way == lwCancel)
        ClickOn(ControlOf<QWidget>(dialog, "btnCancelMe"));
    else if (way == lwClose)
        ClickOn(ControlOf<QWidget>(dialog, "btnCloseMe"));
    else
        QTest::keyClick(dialog, Qt::Key_Escape);
}

void AnswerNextModal(bool ok) {
    // A zero-delay timer fires only once an event loop runs, that is inside the modal dialog's
    // loop the caller enters next, so the dialog is there to answer.
    QTimer::singleShot(0, [ok] {
        QWidget* dialog = QApplication::activeModalWidget();
        // A failed ASSERT returns from this lambda only, so no click or key is sent.
        ASSERT_NE(dialog, nullptr);
        if (ok)
            ClickOn(ControlOf<QWidget>(dialog, "btnOkMe"));
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

void ChooseItem(QWidget* combo, int index) {
    auto* box = qobject_cast<QComboBox*>(combo);
    combo->setFocus();
    // Home, then Down to the item: each step is a user's change of the selection.
    QTest::keyClick(combo, Qt::Key_Home);
    // Sends at most index presses and stops as soon as currentIndex reaches index; index 0 sends
    // none and leaves the first item chosen by Home.
    for (int i = 0; i < index && box->currentIndex() < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}
