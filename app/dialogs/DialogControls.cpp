/*
 * Factory functions for the dialogs' controls. Each one creates its Qt control with `parent` as
 * owner, stamps the design name and geometry through Placed, and adds only the setup its kind
 * needs. NewFileEdit and EnableWithCheckBox also wire signals, with the created edit or the group
 * as the connection's context, so each connection ends with that widget.
 */
#include "dialogs/DialogControls.h"

#include "shell/UIUtils.h"
#include "widgets/ButtonEdit.h"
#include "widgets/Pickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace loopconv {

namespace {

// Returns the same pointer with its own type, so each factory can configure and return the control
// in one chain.
template <class T> T* Placed(T* control, const char* name, const QRect& design) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(design);
    return control;
}

} // namespace

QLabel* NewRowLabel(QWidget* parent, const char* name, const QString& caption,
                    const QRect& design) {
    auto* label = Placed(new QLabel(caption, parent), name, design);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QComboBox* NewComboBox(QWidget* parent, const char* name, const QRect& design,
                       const QStringList& items, bool editable) {
    auto* combo = Placed(new QComboBox(parent), name, design);
    combo->setEditable(editable);
    combo->addItems(items);
    // An editable box keeps what is typed as its text only; it never grows its list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QLineEdit* NewNumberEdit(QWidget* parent, const char* name, const QRect& design, int digits) {
    auto* edit = Placed(new QLineEdit(parent), name, design);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The pattern accepts 0 to `digits` digits and nothing else: with 6, "" and "999999" pass,
    // while "-1", "1.5" and "1234567" do not. The validator is a child of the edit and goes with
    // it.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), edit));
    return edit;
}

TButtonEdit* NewButtonEdit(QWidget* parent, const char* name, const QRect& design) {
    return Placed(new TButtonEdit(parent), name, design);
}

TButtonEdit* NewFileEdit(QWidget* parent, const char* name, const QRect& design,
                         const QString& caption, const QString& filter) {
    TButtonEdit* edit = NewButtonEdit(parent, name, design);
    QObject::connect(edit, &TButtonEdit::ButtonClick, edit, [edit, caption, filter] {
        // The picker opens over the edit's window and starts at the current text; an empty result
        // means it was cancelled.
        const QString file = PickOpenFile(edit->window(), caption, edit->text(), filter);
        if (!file.isEmpty())
            edit->setText(file);
    });
    return edit;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption,
                       const QRect& design) {
    return Placed(new QCheckBox(caption, parent), name, design);
}

QRadioButton* NewRadioButton(QWidget* parent, const char* name, const QString& caption,
                             const QRect& design) {
    return Placed(new QRadioButton(caption, parent), name, design);
}

QGroupBox* NewGroupBox(QWidget* parent, const char* name, const QString& caption,
                       const QRect& design) {
    return Placed(new QGroupBox(caption, parent), name, design);
}

void EnableWithCheckBox(QCheckBox* toggle, QWidget* group) {
    // The current state is applied once straight away, then again on every toggle. toggled also
    // fires for setChecked unless signals are blocked, so a loader that sets the box silently must
    // set the group's state itself.
    EnableChildren(group, toggle->isChecked());
    QObject::connect(toggle, &QCheckBox::toggled, group,
                     [group](bool checked) { EnableChildren(group, checked); });
}

QTabWidget* NewPageControl(QWidget* parent, const char* name, const QRect& design) {
    auto* pages = Placed(new QTabWidget(parent), name, design);
    pages->setUsesScrollButtons(false);
    return pages;
}

} // namespace loopconv
