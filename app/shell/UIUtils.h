#pragma once

#include <QFont>
#include <QString>

class QAbstractButton;
class QAbstractSpinBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace loopconv {

// Loading a value into a control never runs its change handler: windows load silently so
// that loading never writes back.
void SetValueSilently(QComboBox* combo, int itemIndex);
// A list-only combo selects the item with this text (unchanged when none has it); an
// editable one takes it as its text.
void SetValueSilently(QComboBox* combo, const QString& text);
void SetValueSilently(QAbstractButton* checkBox, bool checked);
void SetValueSilently(QLineEdit* edit, const QString& text);
void SetValueSilently(QSpinBox* edit, int value);

// The enabled state of every control inside the container, also inside inner panels; the
// container itself stays as it is.
void EnableChildren(QWidget* container, bool enabled);

// A label wider than `width` gets its text cut to fit, with "..." marking the cut, and takes
// the width of its new text; a label that fits is left alone.
void FitLinkText(QLabel* label, int width);

// One item per offered video format, "description (*.ext)", carrying the format id; the
// first item is selected silently.
void FillVideoFormatCombo(QComboBox* combo);
// Silently selects the first item of this format id; no such item: the selection stays.
void SelectVideoFormat(QComboBox* combo, int formatId);
// The format id of the selected item; vfNone (38) when nothing is selected.
int GetSelectedVideoFormat(const QComboBox* combo);

// A font of the window designs: family and height in pixels at 96 pixels per inch, as a point
// size so that it grows with the screen's density.
QFont DesignFont(const QString& family, int pixelHeight, bool bold = false);

} // namespace loopconv
