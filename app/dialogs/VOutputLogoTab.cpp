/*
 * Edits the project's logo: the picture file, the corner or centre position and the X and Y
 * margins in pixels. A check box switches the whole logo group on or off. Load and Store read and
 * write the project's fields; the note below the group tells the user that these settings apply to
 * every task.
 */
#include "dialogs/VOutputLogoTab.h"

#include "dialogs/DialogControls.h"
#include "dialogs/DialogText.h"
#include "project/AxProj.h"
#include "shell/UIUtils.h"
#include "widgets/ButtonEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace loopconv {

namespace {

// Each margin field accepts at most this many digits, so a margin can be no more than 99999.
constexpr int kMarginDigits = 5;
// Qt file dialog filter: the first entry lists the image extensions, and after ";;" comes an "All"
// entry matching any file.
const QString kLogoFilter =
    QStringLiteral("Image files (*.bmp *.dib *.jpg *.jpeg *.jpe *.jfif *.tif *.tiff *.png "
                   "*.gif);;All (*)");

} // namespace

TVOutputLogoTab::TVOutputLogoTab(QWidget* parent) : QWidget(parent) {
    setObjectName("tsLogo");
    CreateLogoRows();
    QLabel* note = NewRowLabel(this, "lblLogoNote",
                               QStringLiteral("Note: Logo setting will take effect to all tasks"),
                               {14, 156, 374, 22});
    note->setEnabled(false);
    // Links the check box to the group, so ticking or clearing it enables or disables the logo
    // rows.
    EnableWithCheckBox(cbLogo, gbLogo);
}

void TVOutputLogoTab::CreateLogoRows() {
    cbLogo = NewCheckBox(this, "cbLogo", QStringLiteral("Use custom logo"), {14, 10, 200, 22});
    gbLogo = NewGroupBox(this, "gbLogo", QString(), {10, 36, 383, 110});
    NewRowLabel(gbLogo, "lblLogo", QStringLiteral("Picture"), {12, 14, 76, 22});
    edtLogo = NewFileEdit(gbLogo, "edtLogo", {90, 14, 280, 22},
                          QStringLiteral("Select logo picture"), kLogoFilter);
    NewRowLabel(gbLogo, "lblLogoPos", QStringLiteral("Position"), {12, 44, 76, 22});
    cbLogoPos = NewComboBox(gbLogo, "cbLogoPos", {90, 44, 120, 22},
                            {"Top Left", "Top Right", "Bottom Left", "Bottom Right", "Center"});
    NewRowLabel(gbLogo, "lblLogoMarginX", QStringLiteral("Margin X"), {12, 74, 76, 22});
    edtLogoMarginX = NewNumberEdit(gbLogo, "edtLogoMarginX", {90, 74, 56, 22}, kMarginDigits);
    NewRowLabel(gbLogo, "lblLogoPxX", QStringLiteral("px"), {150, 74, 20, 22});
    NewRowLabel(gbLogo, "lblLogoMarginY", QStringLiteral("Margin Y"), {214, 74, 60, 22});
    edtLogoMarginY = NewNumberEdit(gbLogo, "edtLogoMarginY", {276, 74, 56, 22}, kMarginDigits);
    NewRowLabel(gbLogo, "lblLogoPxY", QStringLiteral("px"), {336, 74, 20, 22});
}

void TVOutputLogoTab::Load(const TAxProj& project) {
    SetValueSilently(cbLogo, project.UseLogo);
    // The check box is set silently, so it raises no signal; the group's children are enabled here
    // by hand to match the stored switch.
    EnableChildren(gbLogo, project.UseLogo);
    SetValueSilently(edtLogo, QString::fromStdString(project.LogoFile));
    // A stored position beyond the list is clamped to the last entry; for example, 7 with five
    // entries selects index 4, "Center".
    SetValueSilently(cbLogoPos, std::min<int>(project.LogoPosition, cbLogoPos->count() - 1));
    SetValueSilently(edtLogoMarginX, QString::number(project.LogoMarginX));
    SetValueSilently(edtLogoMarginY, QString::number(project.LogoMarginY));
}

void TVOutputLogoTab::Store(TAxProj& project) const {
    project.UseLogo = cbLogo->isChecked();
    project.LogoFile = edtLogo->text().toStdString();
    // With no entry selected, currentIndex is -1, which is stored as 0, "Top Left".
    project.LogoPosition = static_cast<uint8_t>(std::max(cbLogoPos->currentIndex(), 0));
    // A margin field that is empty or holds no number stores 0.
    project.LogoMarginX = StrToIntDef(edtLogoMarginX->text(), 0);
    project.LogoMarginY = StrToIntDef(edtLogoMarginY->text(), 0);
}

} // namespace loopconv
