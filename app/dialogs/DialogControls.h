#pragma once

#include <QRect>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace loopconv {

class TButtonEdit;

// The dialogs' controls at their design places (pixels at 96 per inch, inside `parent`),
// named as in the window designs so that scaling, skins and tests find them. Rows are 22
// pixels high; a label's text sits on the middle of its row.
QLabel* NewRowLabel(QWidget* parent, const char* name, const QString& caption, const QRect& design);
// A fixed list, or an editable box when `editable`.
QComboBox* NewComboBox(QWidget* parent, const char* name, const QRect& design,
                       const QStringList& items = {}, bool editable = false);
// A right-aligned edit that takes up to `digits` digits.
QLineEdit* NewNumberEdit(QWidget* parent, const char* name, const QRect& design, int digits);
TButtonEdit* NewButtonEdit(QWidget* parent, const char* name, const QRect& design);
// A button edit whose button asks for a file (filter in Qt's form), starting at its text; a
// chosen file replaces the text, a cancelled picker leaves it.
TButtonEdit* NewFileEdit(QWidget* parent, const char* name, const QRect& design,
                         const QString& caption, const QString& filter);
QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption,
                       const QRect& design);
QRadioButton* NewRadioButton(QWidget* parent, const char* name, const QString& caption,
                             const QRect& design);
QGroupBox* NewGroupBox(QWidget* parent, const char* name, const QString& caption,
                       const QRect& design);
// The controls inside `group` are enabled exactly while `toggle` is checked by the user;
// loading sets both silently.
void EnableWithCheckBox(QCheckBox* toggle, QWidget* group);

// A page control in the dialogs' look; its pages are added by the caller.
QTabWidget* NewPageControl(QWidget* parent, const char* name, const QRect& design);

} // namespace loopconv
