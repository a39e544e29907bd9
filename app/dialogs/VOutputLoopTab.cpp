/*
 * Edits how the output loops: loop to a typed duration, replay a chosen number of times, or play
 * once. The three choices are radio buttons in one exclusive group, and each toggle runs
 * rbLoopClick, which shows only the value of the chosen mode. Load and Store map the choice to the
 * task's LoopMode and also keep the duration and replay count whatever the mode is.
 */
#include "dialogs/VOutputLoopTab.h"

#include "dialogs/DialogControls.h"
#include "dialogs/DialogText.h"
#include "shell/UIUtils.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace loopconv {

namespace {

// "99:99:99.999" of the window design: every digit optional, which Qt writes as 0.
const QString kDurationMask = QStringLiteral("00:00:00.000;_");

} // namespace

TVOutputLoopTab::TVOutputLoopTab(QWidget* parent) : QWidget(parent) {
    setObjectName("tsLoop");
    // The radio buttons come before the group so the loop that follows can add each of them and
    // connect its handler.
    rbLoopOutput = NewRadioButton(
        this, "rbLoopOutput", QStringLiteral("Loop (specify output duration)"), {14, 14, 300, 22});
    edtDuration = new QLineEdit(this);
    edtDuration->setObjectName("edtDuration");
    edtDuration->setGeometry(34, 40, 96, 22);
    edtDuration->setInputMask(kDurationMask);
    lblDurationHint =
        NewRowLabel(this, "lblDurationHint", QStringLiteral("hours:minutes:seconds.milliseconds"),
                    {138, 40, 250, 22});
    lblDurationHint->setEnabled(false);
    rbLoopTimes = NewRadioButton(this, "rbLoopTimes", QStringLiteral("Loop (specify replay times)"),
                                 {14, 76, 300, 22});
    cbLoopTimes =
        NewComboBox(this, "cbLoopTimes", {34, 102, 64, 22}, {"0", "1", "2", "3", "4"}, true);
    rbNoLoop = NewRadioButton(this, "rbNoLoop", QStringLiteral("No loop"), {14, 138, 300, 22});
    auto* group = new QButtonGroup(this);
    for (QRadioButton* choice : {rbLoopOutput, rbLoopTimes, rbNoLoop}) {
        group->addButton(choice);
        connect(choice, &QRadioButton::toggled, this, &TVOutputLoopTab::rbLoopClick);
    }
    // This is checked after the toggled signals are connected, so rbLoopClick runs at once and
    // hides both the duration field and the count list.
    rbNoLoop->setChecked(true);
    connect(edtDuration, &QLineEdit::editingFinished, this, &TVOutputLoopTab::edtDurationExit);
}

// Any LoopMode other than loop-to-duration or loop-times counts as "No loop", so an unknown value
// still checks exactly one button.
void TVOutputLoopTab::Load(const TAxTask& task) {
    SetValueSilently(rbLoopOutput, task.LoopMode == kLoopToDuration);
    SetValueSilently(rbLoopTimes, task.LoopMode == kLoopTimes);
    SetValueSilently(rbNoLoop, task.LoopMode != kLoopToDuration && task.LoopMode != kLoopTimes);
    SetValueSilently(edtDuration, DurationText(task.Duration));
    SetValueSilently(cbLoopTimes, QString::number(task.LoopTimes));
    // The buttons were set silently, so no toggled signal ran; the visibility of the value fields
    // is updated by hand here.
    rbLoopClick();
}

void TVOutputLoopTab::Store(TAxTask& task) const {
    // "No loop" is stored as 0, even when a task was loaded with some other value outside the two
    // loop modes.
    task.LoopMode = rbLoopOutput->isChecked()  ? kLoopToDuration
                    : rbLoopTimes->isChecked() ? kLoopTimes
                                               : 0;
    // The duration and count are stored even when their mode is not chosen, so switching back to
    // that mode later shows them again.
    task.Duration = ParseDurationText(edtDuration->text());
    // The count list is editable, so text such as "-2" or "abc" gives a number below 0 or no
    // number, and both are stored as 0.
    task.LoopTimes = std::max(StrToIntDef(cbLoopTimes->currentText(), 0), 0);
}

// The radio buttons and the value fields are hidden, not disabled, so only the chosen mode's field
// is on screen.
void TVOutputLoopTab::rbLoopClick() {
    edtDuration->setVisible(rbLoopOutput->isChecked());
    lblDurationHint->setVisible(rbLoopOutput->isChecked());
    cbLoopTimes->setVisible(rbLoopTimes->isChecked());
}

// This runs when editing of the field ends, and writes back the same text that Store would turn
// into the task's duration.
void TVOutputLoopTab::edtDurationExit() {
    // Show what will be stored: blanks as zeros, carried-over minutes, the bound.
    edtDuration->setText(DurationText(ParseDurationText(edtDuration->text())));
}

} // namespace loopconv
