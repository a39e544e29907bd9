#pragma once

#include "project/AxTask.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace loopconv {

// The "Loop" tab of the output settings: play once, loop to an output duration, or replay a
// number of times. Each choice's value shows only while it is chosen.
class TVOutputLoopTab : public QWidget {
    Q_OBJECT
public:
    explicit TVOutputLoopTab(QWidget* parent);

    void Load(const TAxTask& task);
    // A replay count below 0 or no number is stored as 0.
    void Store(TAxTask& task) const;

private:
    void rbLoopClick();
    void edtDurationExit();

    QRadioButton* rbLoopOutput;
    QLineEdit* edtDuration;
    QLabel* lblDurationHint;
    QRadioButton* rbLoopTimes;
    QComboBox* cbLoopTimes;
    QRadioButton* rbNoLoop;
};

} // namespace loopconv
