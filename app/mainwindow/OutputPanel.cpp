#include "mainwindow/OutputPanel.h"

#include "shell/SkinArt.h"
#include "shell/UIUtils.h"
#include "widgets/SknButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace loopconv {

namespace {

const QString kWhiteText = QStringLiteral("color: white;");

} // namespace

TOutputPanel::TOutputPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlOutput");
    setGeometry(0, kDesignTop, kDesignWidth, kDesignHeight);
    CreateOutputRow();
    CreateTitleRow();
    CreateFormatRow();
    CreateHiddenValues();
}

QLabel* TOutputPanel::NewLabel(const char* name, const QString& caption, int left, int windowTop) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setStyleSheet(kWhiteText);
    label->move(left, PanelTop(windowTop));
    label->adjustSize();
    return label;
}

TsknButton* TOutputPanel::NewTextButton(const char* name, const QString& caption,
                                        const QRect& design) {
    TsknButton* button = NewSkinButton(this, name, "button", design.translated(0, -kDesignTop), 0);
    button->setText(caption);
    button->SetStretched(true);
    return button;
}

void TOutputPanel::CreateOutputRow() {
    lblOutput = NewLabel("lblOutput", QStringLiteral("Output"), 31, 379);
    edtOutput = new QLineEdit(this);
    edtOutput->setObjectName("edtOutput");
    edtOutput->setGeometry(73, PanelTop(377), 265, 22);
    btnTarget = NewTextButton("btnTarget", QStringLiteral("Find target"), {345, 376, 71, 23});
}

void TOutputPanel::CreateTitleRow() {
    lblSWFTitle = NewLabel("lblSWFTitle", QStringLiteral("Title"), 44, 410);
    edtTitle = new QLineEdit(this);
    edtTitle->setObjectName("edtTitle");
    edtTitle->setGeometry(72, PanelTop(406), 89, 22);
    lblExt = NewLabel("lblExt", QString(), 166, 410);
    cbxUseInput = new QCheckBox(QStringLiteral("Use input path"), this);
    cbxUseInput->setObjectName("cbxUseInput");
    cbxUseInput->setStyleSheet(kWhiteText);
    cbxUseInput->setGeometry(238, PanelTop(412), 97, 17);
    btnTaskInfo = NewTextButton("btnTaskInfo", QStringLiteral("More info..."), {345, 407, 71, 23});
}

void TOutputPanel::CreateFormatRow() {
    lblSWFSize = NewLabel("lblSWFSize", QStringLiteral("Format"), 17, 444);
    cbVF = new QComboBox(this);
    cbVF->setObjectName("cbVF");
    cbVF->setGeometry(72, PanelTop(441), 234, 22);
    cbVF->setMaxVisibleItems(12);
    lblImageFormat = NewLabel("lblImageFormat", QStringLiteral("Image"), 315, 444);
    cbFormat = new QComboBox(this);
    cbFormat->setObjectName("cbFormat");
    cbFormat->addItems({QStringLiteral("Bitmap"), QStringLiteral("JPEG"), QStringLiteral("PNG")});
    cbFormat->setGeometry(347, PanelTop(442), 61, 22);
    lblQuality = NewLabel("lblQuality", QStringLiteral("Quality"), 416, 444);
    cbQuality = new QComboBox(this);
    cbQuality->setObjectName("cbQuality");
    cbQuality->setEditable(true);
    cbQuality->addItems({"100", "90", "85", "80", "70", "60"});
    cbQuality->setGeometry(452, PanelTop(442), 47, 22);
    cbxBatch = new QCheckBox(QStringLiteral("Batch extract"), this);
    cbxBatch->setObjectName("cbxBatch");
    cbxBatch->setStyleSheet(kWhiteText);
    cbxBatch->setGeometry(511, PanelTop(420), 97, 17);
    btnExtract =
        NewTextButton("btnExtract", QStringLiteral("Extract image serial"), {511, 441, 105, 23});
}

void TOutputPanel::CreateHiddenValues() {
    cbFPS = new QComboBox(this);
    cbFPS->setObjectName("cbFPS");
    cbFPS->setEditable(true);
    cbFPS->addItems({"12", "24", "25", "30"});
    cbFPS->hide();
    lblFPS = NewLabel("lblFPS", QStringLiteral("FPS"), 17, 444);
    lblFPS->hide();
    lblSize = NewLabel("lblSize", QStringLiteral("0 x 0"), 17, 444);
    lblSize->hide();
}

void TOutputPanel::AdjustLayout(int clientHeight) {
    // The design gives the rows' tops from the window's bottom edge.
    const int top = clientHeight - kDesignHeight;
    setGeometry(x(), top, width(), kDesignHeight);
    const auto place = [top](QWidget* control, int fromBottom) {
        control->move(control->x(), fromBottom - top);
    };
    const int ch = clientHeight;
    place(lblOutput, ch - 101);
    place(edtOutput, ch - 103);
    place(btnTarget, ch - 104);
    place(lblSWFTitle, ch - 70);
    place(edtTitle, ch - 74);
    place(lblExt, ch - 70);
    place(cbxUseInput, ch - 68);
    place(btnTaskInfo, ch - 73);
    const int sizeTop = ch - 36;
    for (QWidget* label : {lblSize, lblSWFSize, lblFPS, lblImageFormat, lblQuality})
        place(label, sizeTop);
    for (QWidget* combo : {cbFPS, cbFormat, cbQuality, cbVF})
        place(combo, sizeTop - 2);
    place(btnExtract, sizeTop - 3);
    place(cbxBatch, sizeTop - 3 - 21);
    for (TsknButton* button : {btnTarget, btnTaskInfo})
        button->resize(88, button->height());
    btnExtract->resize(139, btnExtract->height());
}

void TOutputPanel::acOptionExecute() {
    // The default options dialog belongs to the dialogs' work; nothing to open yet.
}

} // namespace loopconv
