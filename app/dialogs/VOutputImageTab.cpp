/*
 * Shows and edits how one task writes an image sequence: the image format as a list index and the
 * quality as editable text. The constructor builds the rows, and Load and Store copy values
 * between the controls and the task.
 */
#include "dialogs/VOutputImageTab.h"

#include "dialogs/DialogControls.h"
#include "dialogs/DialogText.h"
#include "shell/UIUtils.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace loopconv {

TVOutputImageTab::TVOutputImageTab(QWidget* parent) : QWidget(parent) {
    setObjectName("tsImage");
    NewRowLabel(this, "lblFormat", QStringLiteral("Image format"), {14, 14, 84, 22});
    cbFormat = NewComboBox(this, "cbFormat", {100, 14, 120, 22}, {"Bitmap", "JPEG", "PNG"});
    NewRowLabel(this, "lblQuality", QStringLiteral("Image quality"), {14, 44, 84, 22});
    cbQuality = NewComboBox(this, "cbQuality", {100, 44, 64, 22},
                            {"100", "90", "85", "80", "70", "60"}, true);
    QLabel* note =
        NewRowLabel(this, "lblImageNote",
                    QStringLiteral("Used when the frames are extracted as an image sequence."),
                    {14, 80, 374, 22});
    note->setEnabled(false);
}

void TVOutputImageTab::Load(const TAxTask& task) {
    // The stored format number is used directly as the list position, so 0, 1 and 2 select Bitmap,
    // JPEG and PNG.
    SetValueSilently(cbFormat, static_cast<int>(task.ImageFormat));
    SetValueSilently(cbQuality, QString::number(task.ImageQuality));
}

void TVOutputImageTab::Store(TAxTask& task) const {
    // With nothing selected, currentIndex is -1; it is clamped so that such a state stores 0, the
    // first entry.
    task.ImageFormat = static_cast<uint8_t>(std::max(cbFormat->currentIndex(), 0));
    // The quality list is editable, so any typed text goes through ImageQualityFromText rather
    // than being read as a list position.
    task.ImageQuality = ImageQualityFromText(cbQuality->currentText());
}

} // namespace loopconv
