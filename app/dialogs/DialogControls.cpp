#include "dialogs/DialogControls.h"

#include "widgets/ButtonEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>

namespace loopconv {

namespace {

// Light tabs on the white dialog: the chosen tab joins its page.
constexpr const char* kPageControlStyle =
    "QTabBar { font-family: Arial; font-size: 8.25pt; }"
    "QTabBar::tab { background: #eef1f5; color: #464646; border: 1px solid #c3c9d2;"
    " border-bottom: none; border-top-left-radius: 3px; border-top-right-radius: 3px;"
    " padding: 4px 14px; margin-right: 2px; }"
    "QTabBar::tab:selected { background: white; color: #1e2a3c; }"
    "QTabBar::tab:!selected { margin-top: 2px; }"
    "QTabBar::tab:hover:!selected { background: #e3e9f1; }";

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
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), edit));
    return edit;
}

TButtonEdit* NewButtonEdit(QWidget* parent, const char* name, const QRect& design) {
    return Placed(new TButtonEdit(parent), name, design);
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

QTabWidget* NewPageControl(QWidget* parent, const char* name, const QRect& design) {
    auto* pages = Placed(new QTabWidget(parent), name, design);
    pages->setUsesScrollButtons(false);
    // On the tab bar only: a style sheet on the page control would keep the window's font
    // from its pages.
    pages->tabBar()->setStyleSheet(QString::fromLatin1(kPageControlStyle));
    return pages;
}

} // namespace loopconv
