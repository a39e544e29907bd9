/*
 * Builds the skinned main window: frame images, title bar, toolbar, a splitter holding the task
 * list and preview player, the output panel, the conversion control, the help menu and the file
 * drop target. The form owns the project and passes it by reference to the list, the output panel
 * and the conversion control. A TTaskRows built on the list gives the panel and the control the
 * same rows. Whether a run is going on is always asked of TConvertControl; that answer gates
 * drops, names added from outside and closing the window. AdjustLayout re-places the controls
 * after a resize.
 */
#include "mainwindow/MainFrm.h"

#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"
#include "loopconv/GPImageType.h"
#include "loopconv/OfferedFormats.h"
#include "loopconv/SignalWatcher.h"
#include "mainwindow/ConvertControl.h"
#include "mainwindow/FileDrop.h"
#include "mainwindow/OutputPanel.h"
#include "mainwindow/PreviewPlayer.h"
#include "mainwindow/TaskListView.h"
#include "mainwindow/TaskRows.h"
#include "project/AxConfig.h"
#include "project/LogObj.h"
#include "shell/AxApp.h"
#include "shell/AxUIApp.h"
#include "shell/ConsoleProgress.h"
#include "shell/EngineEvents.h"
#include "shell/ExitCodes.h"
#include "shell/MsgBox.h"
#include "shell/SkinArt.h"
#include "shell/UIUtils.h"
#include "widgets/Anchors.h"
#include "widgets/SkinImage.h"
#include "widgets/SknButton.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTreeWidget>
#include <QUrl>

namespace loopconv {

namespace {

// Sizes at 96 pixels per inch; the splitter's 856 x 281 in CreateTaskArea follows from 880 x 480
// by the offsets used in AdjustLayout.
constexpr int kDesignWidth = 880;
constexpr int kDesignHeight = 480;
constexpr int kCornerSize = 48;
constexpr int kListWidth = 507;
// 0x683110 in the design's 0x00BBGGRR order.
const QColor kWindowColour(0x10, 0x31, 0x68);

void OpenUrl(const std::string& url) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : TBaseForm(parent), FProject(std::make_unique<TAxProj>()) {
    setObjectName("MainForm");
    setWindowTitle(QString::fromStdString(App().GetAppTitle()));
    setAutoFillBackground(true);
    // Together with setAutoFillBackground, the Window role of the palette is what paints the
    // form's background.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kWindowColour);
    setPalette(colours);
    resize(kDesignWidth, kDesignHeight);
    setMinimumSize(824, 400);
    // Order matters: the toolbar must exist before the task area, which connects btnAdd to btnDown
    // and hands btnRemove to the list, and the list must exist before the rows, the panel and the
    // control.
    CreateFrame();
    CreateTitleBar();
    CreateToolbar();
    CreateTaskArea();
    const TTaskRows rows(*FProject, pnlLeft);
    FOutputPanel = new TOutputPanel(*FProject, rows, this);
    SetAnchors(FOutputPanel, akLeft | akBottom);
    // Created after the output panel because it keeps the panel pointer; the five list buttons are
    // disabled while a run goes on.
    FConvertControl =
        new TConvertControl(*FProject, rows, FOutputPanel, this, pnlLeft->CheckStrip(),
                            {btnAdd, btnRemove, btnRemoveAll, btnUp, btnDown});
    FOutputPanel->SetConvertingQuery([this] { return Converting(); });
    // Comes after FOutputPanel exists because the Options item and btnOption connect to the panel.
    CreateHelpMenu();

    FormCreate();
    // Shows the empty state until the list selects a task.
    FOutputPanel->ShowTask(nullptr);
    FOutputPanel->SetupVideoLayout();
    connect(pnlLeft, &TTaskListView::TaskSelected, FOutputPanel, &TOutputPanel::ShowTask);
    connect(pnlLeft, &TTaskListView::MoreInfoRequested, FOutputPanel,
            &TOutputPanel::btnTaskInfoClick);
    lblTitle->setText(QString::fromStdString(App().GetAppTitle()));
    lblTitle->adjustSize();
    // Restore shares Maximise's spot; raising one of the two decides which is visible, as
    // WindowStateChanged does later.
    btnRestore->move(btnMax->pos());
    btnMax->raise();
    SetRoundOutline(kCornerSize);
    // Drops on the list are refused while converting; accepted names go straight to the list's
    // AddFiles.
    FDropTarget = new TFileDropTarget(
        pnlLeft->List(), QString::fromLatin1(kTaskFileFilter), [this] { return !Converting(); },
        [this](const QStringList& names) { pnlLeft->AddFiles(names); });
}

TMainForm::~TMainForm() {
    // Deleting the target takes it out of the view's children, so Qt's later teardown of the view
    // does not delete it again.
    delete FDropTarget;
    // A configuration that cannot be written (folder gone, disk full) must not end the
    // program in a destructor; the next start runs with the last saved settings.
    try {
        // Save may throw, and an exception escaping a destructor would end the program.
        Config().Save(true);
    } catch (const std::exception& error) {
        MsgOut(std::string("Configuration not saved: ") + error.what());
    }
    // The project is freed here, before the base destructor deletes the child widgets that still
    // hold references to it.
    FProject.reset();
}

void TMainForm::CreateFrame() {
    std::tie(imgLeft, imgRight, imgTop, imgBottom, imgTopLeft, imgTopRight, imgBottomLeft,
             imgBottomRight) =
        NewChromeImages({"main", 14, 10, 72, 121, {48, 72}, {48, 72}, {48, 121}, {48, 121}})
            .Tuple();
}

void TMainForm::CreateTitleBar() {
    logoAM = NewSkinImage(this, "logoAM", "icon-16", {16, 9, 16, 16}, akTopLeft);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName("lblTitle");
    lblTitle->setFont(DesignFont(QStringLiteral("Arial"), 12, true));
    lblTitle->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblTitle->move(41, 9);
    BindTitleStrip(lblTitle, true);
    std::tie(btnMin, btnMax, btnRestore, btnCloseMe) = NewWindowButtons(807).Tuple();
}

TsknButton* TMainForm::NewToolButton(const char* name, const char* art, int left,
                                     const QString& hint) {
    // Toolbar buttons are 40 x 35 at y 31, spaced 48 apart from the left values given in
    // CreateToolbar.
    TsknButton* button = NewSkinButton(this, name, art, {left, 31, 40, 35}, akTopLeft);
    button->setToolTip(hint);
    return button;
}

void TMainForm::CreateToolbar() {
    btnAdd = NewToolButton("btnAdd", "tool-add", 22, QStringLiteral("Add"));
    btnRemove = NewToolButton("btnRemove", "tool-remove", 70, QStringLiteral("Remove"));
    btnRemoveAll =
        NewToolButton("btnRemoveAll", "tool-removeall", 118, QStringLiteral("Remove all"));
    btnUp = NewToolButton("btnUp", "tool-up", 166, QStringLiteral("Move up"));
    btnDown = NewToolButton("btnDown", "tool-down", 214, QStringLiteral("Move down"));
    imgSeparator =
        NewSkinImage(this, "imgSeparator", "tool-separator", {262, 28, 2, 40}, akTopLeft);
    btnOption = NewToolButton("btnOption", "tool-options", 270, QStringLiteral("Options"));
    btnHelp = NewSkinButton(this, "btnHelp", "helpbutton", {807, 37, 55, 23}, akTop | akRight);
    btnHelp->setText(QStringLiteral("Help"));
    btnHelp->SetCaptionColor(Qt::white);
    btnHelp->SetStretched(true);
    connect(btnHelp, &TsknButton::clicked, this, &TMainForm::btnHelpClick);
}

void TMainForm::CreateTaskArea() {
    pnlClient = new QSplitter(Qt::Horizontal, this);
    pnlClient->setObjectName("pnlClient");
    pnlClient->setGeometry(14, 74, 856, 281);
    pnlClient->setHandleWidth(8);
    pnlClient->setChildrenCollapsible(false);
    pnlLeft = new TTaskListView(*FProject, pnlClient);
    pnlRight = new TPreviewPlayer(pnlClient);
    pnlClient->addWidget(pnlLeft);
    pnlClient->addWidget(pnlRight);
    // Only the player grows when the splitter widens; the list keeps its width.
    pnlClient->setStretchFactor(0, 0);
    pnlClient->setStretchFactor(1, 1);
    // The player gets 856 - 507 - 8 = 341 pixels, the 8 being the handle width.
    pnlClient->setSizes({kListWidth, 856 - kListWidth - 8});
    SetAnchors(pnlClient, akAll);
    pnlLeft->SetRemoveButton(btnRemove);
    // A null task clears the preview, so removing the selection leaves no stale picture.
    connect(pnlLeft, &TTaskListView::TaskSelected, pnlRight, [this](TAxTask* task) {
        if (task)
            pnlRight->LoadPreview(*task);
        else
            pnlRight->ClearPreview();
    });
    connect(btnAdd, &TsknButton::clicked, pnlLeft, &TTaskListView::acAddExecute);
    connect(btnRemove, &TsknButton::clicked, pnlLeft, &TTaskListView::acRemoveExecute);
    connect(btnRemoveAll, &TsknButton::clicked, pnlLeft, &TTaskListView::acRemoveAllExecute);
    connect(btnUp, &TsknButton::clicked, pnlLeft, &TTaskListView::btnUpClick);
    connect(btnDown, &TsknButton::clicked, pnlLeft, &TTaskListView::acMoveDownExecute);
}

void TMainForm::CreateHelpMenu() {
    pmHelp = new QMenu(this);
    pmHelp->setObjectName("pmHelp");
    // Menu colour 16251129 (0x00BBGGRR) with a soft highlight.
    pmHelp->setStyleSheet(
        QStringLiteral("QMenu { background: #f9f7f7; border: 1px solid #9aa9c4; padding: 3px; }"
                       "QMenu::item { padding: 4px 24px 4px 20px; color: #1e2a3c; }"
                       "QMenu::item:selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                       " stop:0 #e6eefb, stop:1 #c9d8f2); border-radius: 3px; }"
                       "QMenu::separator { height: 1px; background: #c9cfdb; margin: 3px 6px; }"));
    QAction* pmiHelp = pmHelp->addAction(QStringLiteral("Help Content"), this,
                                         [] { OpenUrl(App().GetGuideUrl()); });
    pmiHelp->setObjectName("pmiHelp");
    // Each time the menu opens, Help Content is made visible again.
    connect(pmHelp, &QMenu::aboutToShow, pmiHelp, [pmiHelp] { pmiHelp->setVisible(true); });
    pmHelp
        ->addAction(QStringLiteral("Support Center"), this, [] { OpenUrl(App().GetSupportUrl()); })
        ->setObjectName("pmiSupport");
    pmHelp->addSeparator()->setObjectName("N1");
    pmHelp
        ->addAction(QStringLiteral("Locate log file"), this,
                    [] {
                        QDesktopServices::openUrl(
                            QUrl::fromLocalFile(QString::fromStdString(App().GetUserDataFolder())));
                    })
        ->setObjectName("Locatelogfile1");
    pmHelp->addAction(QStringLiteral("Options..."), FOutputPanel, &TOutputPanel::acOptionExecute)
        ->setObjectName("Option1");
    pmHelp->addAction(QStringLiteral("About..."), this, &TMainForm::About1Click)
        ->setObjectName("About1");
    connect(btnOption, &TsknButton::clicked, FOutputPanel, &TOutputPanel::acOptionExecute);
}

void TMainForm::btnHelpClick() {
    // The menu opens under the button, overlapping its bottom 4 pixels.
    pmHelp->popup(btnHelp->mapToGlobal(QPoint(0, btnHelp->height() - 4)));
}

void TMainForm::About1Click() {
    UIApp().ShowAboutBox(this);
}

bool TMainForm::Converting() const {
    return FConvertControl->Converting();
}

void TMainForm::RunCommandLine() {
    FConvertControl->RunCommandLine();
}

void TMainForm::ActivateFromOtherInstance() {
    MsgOut("Activated by another instance");
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TMainForm::StopBySignal(int signal) {
    FConvertControl->StopBySignal(signal);
}

void TMainForm::AddFilesFromOutside(const QStringList& names) {
    QStringList accepted;
    for (const QString& name : names)
        if (MatchesFilter(name, QString::fromLatin1(kTaskFileFilter)))
            accepted << name.left(kMaxDroppedPath);
    // While a run goes on, names from another instance are dropped without notice.
    if (!accepted.isEmpty() && !Converting())
        pnlLeft->AddFiles(accepted);
}

bool TMainForm::GetResizeBorders(TResizeBorders& borders) const {
    const int corner = Scaled(16);
    borders = {Scaled(8), Scaled(8), Scaled(4), Scaled(8), corner, corner,
               corner,    corner,    corner,    corner,    corner, corner};
    return true;
}

void TMainForm::AdjustLayout() {
    ArrangeChromeImages(imgLeft, imgRight, imgTop, imgBottom, imgTopLeft, imgTopRight,
                        imgBottomLeft, imgBottomRight);
    const int cw = width(), ch = height();
    logoAM->move(16, 9);
    lblTitle->move(lblTitle->x(), 9);
    for (TsknButton* button : {btnMin, btnMax, btnCloseMe, btnRestore})
        button->move(button->x(), 8);
    for (TsknButton* button : {btnAdd, btnRemove, btnRemoveAll, btnUp, btnDown, btnOption})
        button->move(button->x(), 31);
    imgSeparator->move(imgSeparator->x(), 28);
    btnHelp->move(btnHelp->x(), 37);
    // At the design size, 880 - 24 = 856 and 480 - 199 = 281, the same geometry CreateTaskArea
    // sets.
    pnlClient->setGeometry(14, 74, cw - 24, ch - 199);
    // The list keeps its scaled design width and the player takes the rest of the splitter.
    pnlClient->setSizes({Scaled(kListWidth), pnlClient->width() - Scaled(kListWidth)});
    FOutputPanel->AdjustLayout(ch);
    FConvertControl->AdjustLayout(cw, ch);
}

void TMainForm::WindowStateChanged() {
    (IsMaximised() ? btnRestore : btnMax)->raise();
}

bool TMainForm::FormCloseQuery() {
    // Closing is allowed when no run goes on, or when the user confirms the cancel and no run goes
    // on afterwards.
    return !Converting() || FConvertControl->AskCancel();
}

void TMainForm::showEvent(QShowEvent* event) {
    // Centring happens on the first show only, so later hide and show keep the position the user
    // chose.
    if (!FShownOnce) {
        FShownOnce = true;
        move(GetWorkArea().center() - rect().center());
    }
    TBaseForm::showEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

} // namespace loopconv
