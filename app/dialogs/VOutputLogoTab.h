#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace loopconv {

class TAxProj;
class TButtonEdit;

// The "Logo" tab of the output settings. The logo belongs to the project, not to the task:
// it is drawn onto every task's frames.
class TVOutputLogoTab : public QWidget {
    Q_OBJECT
public:
    explicit TVOutputLogoTab(QWidget* parent);

    void Load(const TAxProj& project);
    void Store(TAxProj& project) const;

private:
    void CreateLogoRows();

    QCheckBox* cbLogo;
    QGroupBox* gbLogo;
    TButtonEdit* edtLogo;
    QComboBox* cbLogoPos;
    QLineEdit* edtLogoMarginX;
    QLineEdit* edtLogoMarginY;
};

} // namespace loopconv
