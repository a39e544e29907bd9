/*
 * Helpers the windows share: they load values into Qt controls without firing change signals, grey
 * out whole panels, shorten link labels and handle the video format list. Every setter holds a
 * QSignalBlocker for its own scope, so the control's earlier blocked state comes back when it
 * returns. The format combo stores each format's numeric id as item data. SelectVideoFormat and
 * GetSelectedVideoFormat find and read items by that data, not by their text.
 */
#include "shell/UIUtils.h"

#include "loopconv/OfferedFormats.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSpinBox>

namespace loopconv {

namespace {

constexpr const char* kEllipsis = "...";

// A control: something the user reads or works, as opposed to a panel that holds controls.
bool IsControl(const QWidget* widget) {
    // Labels and progress bars count as controls, so they grey out with the rest, and a scroll
    // area covers list and text views. A plain QWidget or QFrame matches none of these and is
    // searched instead.
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractScrollArea*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QLabel*>(widget) ||
           qobject_cast<const QProgressBar*>(widget);
}

} // namespace

void SetValueSilently(QComboBox* combo, int itemIndex) {
    const QSignalBlocker silence(combo);
    combo->setCurrentIndex(itemIndex);
}

void SetValueSilently(QComboBox* combo, const QString& text) {
    const QSignalBlocker silence(combo);
    // An editable combo shows the text even when no item has it, and its current index is left as
    // it was.
    if (combo->isEditable()) {
        combo->setEditText(text);
        return;
    }
    const int index = combo->findText(text);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

void SetValueSilently(QAbstractButton* checkBox, bool checked) {
    const QSignalBlocker silence(checkBox);
    checkBox->setChecked(checked);
}

void SetValueSilently(QLineEdit* edit, const QString& text) {
    const QSignalBlocker silence(edit);
    edit->setText(text);
}

void SetValueSilently(QSpinBox* edit, int value) {
    const QSignalBlocker silence(edit);
    edit->setValue(value);
}

void EnableChildren(QWidget* container, bool enabled) {
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Windows parented to the container, such as its dialogs, keep their own enabled state.
        if (child->isWindow())
            continue;
        // A control is switched as a whole and its own children are not visited. A panel is
        // entered recursively, so controls nested at any depth are reached.
        if (IsControl(child))
            child->setEnabled(enabled);
        else
            EnableChildren(child, enabled);
    }
}

void FitLinkText(QLabel* label, int width) {
    const QFontMetrics metrics(label->font());
    const QString text = label->text();
    if (metrics.horizontalAdvance(text) <= width)
        return;
    const QString ellipsis = QString::fromLatin1(kEllipsis);
    qsizetype kept = text.size();
    // Drops one character at a time from the end until the text plus the ellipsis fits. If even
    // the ellipsis alone is wider, kept reaches 0 and the label shows just "...".
    while (kept > 0 && metrics.horizontalAdvance(text.left(kept) + ellipsis) > width)
        --kept;
    label->setText(text.left(kept) + ellipsis);
    label->adjustSize();
}

void FillVideoFormatCombo(QComboBox* combo) {
    const QSignalBlocker silence(combo);
    combo->clear();
    for (const TVideoFormatInfo& format : GetOfferedFormats()) {
        const int id = static_cast<int>(format.Format);
        // Only formats that IsFormatOffered accepts get an item; the item data is the same id that
        // GetSelectedVideoFormat reads back.
        if (!IsFormatOffered(id))
            continue;
        combo->addItem(QStringLiteral("%1 (*%2)")
                           .arg(QString::fromUtf8(format.Desc), QString::fromUtf8(format.Ext)),
                       id);
    }
    // Set while the blocker is held, so no change handler runs; an empty list leaves no selection
    // (-1).
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void SelectVideoFormat(QComboBox* combo, int formatId) {
    const int index = combo->findData(formatId);
    if (index >= 0)
        SetValueSilently(combo, index);
}

int GetSelectedVideoFormat(const QComboBox* combo) {
    // currentData is invalid when nothing is selected (index -1).
    const QVariant id = combo->currentData();
    return id.isValid() ? id.toInt() : static_cast<int>(TVideoFormat::vfNone);
}

QFont DesignFont(const QString& family, int pixelHeight, bool bold) {
    QFont font(family);
    // Converts pixels at 96 per inch to points at 72 per inch: a 16-pixel design height becomes 12
    // points.
    font.setPointSizeF(pixelHeight * 72.0 / 96);
    font.setBold(bold);
    return font;
}

} // namespace loopconv
