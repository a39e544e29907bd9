/*
 * Provides the frameless window base: it scales a 96-ppi design to the screen, localises fonts,
 * loads skin files, keeps its own maximised state and rounded mask, and turns mouse input on title
 * strips and borders into system moves and resizes. A derived window builds its controls and then
 * calls FormCreate, which runs scaling, AdjustLayout, fonts, language, skin, anchors and outline
 * in that order. An event filter installed on the whole application sees every event, keeps only
 * those of widgets inside this window, and sends title-strip events (marked by a dynamic property)
 * to HandleTitleEvent before HandleResizeZone. FMaximised and FNormalGeometry pair Maximise with
 * RestoreNormal, FDragArmed links a press to the following move, and FZoneCursor records that the
 * resize code set the cursor.
 */
#include "shell/BaseFrm.h"

#include "project/GenLanguage.h"
#include "project/LogObj.h"
#include "shell/FontLocale.h"
#include "shell/SkinArt.h"
#include "shell/UIUtils.h"
#include "widgets/Anchors.h"
#include "widgets/SkinImage.h"
#include "widgets/SknButton.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLayout>
#include <QMouseEvent>
#include <QPainterPath>
#include <QScreen>
#include <QSplitter>
#include <QWindow>

#include <cmath>

namespace loopconv {

namespace {

// Density the designs are made at; FormCreate scales only when the screen reports a different one.
constexpr int kDesignPixelsPerInch = 96;
// Design height of the draggable title zone, scaled on use: 28 becomes 42 at 144 ppi.
constexpr int kTitleDragHeight = 28;
// Dynamic property marking a title strip: its presence routes the control's events to
// HandleTitleEvent, and its bool value switches on the height test.
const char* const kHeightTestProperty = "loopcastTitleHeightTest";

// Controls of the design carry names; a widget's own inner parts carry none or "qt_" ones.
bool IsDesignControl(const QWidget* widget) {
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Children of a layout or a splitter are placed by it, not by their design geometry.
bool IsPlacedByParent(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent && (parent->layout() || qobject_cast<const QSplitter*>(parent));
}

// The product is taken in double, so large values cannot overflow int, then rounded half away from
// zero: MulDiv(37, 144, 96) = 55.5, which gives 56.
int MulDiv(int value, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// Case-insensitive search over all descendants that returns the first match in findChildren order;
// with no match it returns nullptr and LoadSkinFiles skips the file.
QWidget* FindComponent(QWidget* window, const QString& name) {
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    return nullptr;
}

void LoadSkinFile(QWidget* component, const QString& stateWord, const QString& file) {
    // Stays true for widget types other than image or button, and for a button whose state word is
    // not recognised, so neither case prints a message.
    bool loaded = true;
    if (auto* image = qobject_cast<TSkinImage*>(component)) {
        loaded = image->LoadFromFile(file);
    } else if (auto* button = qobject_cast<TsknButton*>(component)) {
        TButtonState state;
        if (ButtonStateFromWord(stateWord, state))
            loaded = button->LoadStateFile(state, file);
    }
    // A damaged skin file leaves the designed picture; the window still opens.
    if (!loaded)
        MsgOut("Skin file is no picture: " + file.toStdString());
}

} // namespace

TBaseForm::TBaseForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setFont(DesignFont(QStringLiteral("Arial"), 11));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0x46, 0x46, 0x46));
    setPalette(colours);
    // An application-wide filter, so events of child controls reach eventFilter without each child
    // being hooked; eventFilter drops events that belong to other windows.
    qApp->installEventFilter(this);
}

TBaseForm::~TBaseForm() {
    // Without this, qApp would keep calling eventFilter on a destroyed object.
    qApp->removeEventFilter(this);
}

void TBaseForm::FormCreate() {
    ApplyPendingAnchors(this);
    // At exactly 96 ppi neither ScaleDesign nor AdjustLayout runs.
    if (PixelsPerInch() != kDesignPixelsPerInch) {
        ScaleDesign();
        AdjustLayout();
    }
    LocaliseFonts();
    LoadLanguage();
    LoadSkin();
    SettleAnchors(this);
    // Runs last so the mask is cut from the window's final size.
    UpdateOutline();
}

void TBaseForm::ScaleDesign() {
    const int ppi = PixelsPerInch();
    // At 120 ppi a 71-pixel width becomes lround(88.75) = 89.
    const auto scale = [ppi](int v) { return MulDiv(v, ppi, kDesignPixelsPerInch); };
    // findChildren is recursive, so controls nested in panels are scaled within their own parents
    // too.
    for (QWidget* child : findChildren<QWidget*>()) {
        // Unnamed and "qt_" widgets are inner parts of other widgets, and child windows scale
        // themselves.
        if (!IsDesignControl(child) || child->isWindow())
            continue;
        const QRect r = child->geometry();
        // A splitter or layout places it; its size still scales, so that the controls
        // anchored inside it keep their scaled distances.
        if (IsPlacedByParent(child)) {
            child->resize(scale(r.width()), scale(r.height()));
            continue;
        }
        // An auto-sized control was measured with the screen's font already: only its place
        // scales.
        if (r.size() == child->sizeHint())
            child->move(scale(r.x()), scale(r.y()));
        else
            child->setGeometry(scale(r.x()), scale(r.y()), scale(r.width()), scale(r.height()));
    }
    // Header sections are not widgets, so the loop above misses their widths; they are scaled here
    // one by one.
    for (QHeaderView* header : findChildren<QHeaderView*>())
        for (int section = 0; section < header->count(); ++section)
            header->resizeSection(section, scale(header->sectionSize(section)));
    // Both taken first: a larger minimum would otherwise grow the window before it is scaled.
    const QSize scaledSize(scale(width()), scale(height()));
    setMinimumSize(scale(minimumWidth()), scale(minimumHeight()));
    resize(scaledSize);
    RecaptureAnchors(this);
}

int TBaseForm::PixelsPerInch() const {
    // Falls back to the primary screen before the window is placed on one, and to 96 when there is
    // no screen; the logical DPI is rounded, so 143.9 gives 144.
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    return display ? static_cast<int>(std::lround(display->logicalDotsPerInch()))
                   : kDesignPixelsPerInch;
}

int TBaseForm::Scaled(int designValue) const {
    return MulDiv(designValue, PixelsPerInch(), kDesignPixelsPerInch);
}

QString TBaseForm::ClassName() const {
    // "loopconv::TAboutForm" gives "TAboutForm"; a name without "::" comes back unchanged.
    return QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1);
}

void TBaseForm::LocaliseFonts() {
    LocaliseFonts(SystemLanguageId());
}

void TBaseForm::LocaliseFonts(int languageId) {
    const TFontLocale locale = FontLocaleOf(languageId);
    // When the locale asks for no change, both the fonts and FFontCharset are left untouched.
    if (!locale.Change)
        return;
    FFontCharset = locale.Charset;
    const auto rename = [&locale](QWidget* widget) {
        // Only the family is replaced; size, weight and the other font settings stay as they were.
        QFont renamed = widget->font();
        renamed.setFamily(locale.Family);
        widget->setFont(renamed);
    };
    rename(this);
    for (QWidget* child : findChildren<QWidget*>())
        rename(child);
}

void TBaseForm::LoadSkinFiles(const QString& prefix) {
    const QString owner = prefix.isEmpty() ? ClassName() : prefix;
    const QDir folder(SkinFolder());
    // Files come in name order and each one matching is applied, so for one component a later file
    // loads after an earlier one.
    const QStringList files = folder.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.bmp")},
                                               QDir::Files, QDir::Name);
    for (const QString& fileName : files) {
        // "TAboutForm.btnOk.down.bmp" gives name "TAboutForm.btnOk.down", so rest is "btnOk.down",
        // component "btnOk" and stateWord "down".
        const QString name = QFileInfo(fileName).completeBaseName();
        // The name has to be longer than the owner plus one separator character, so that rest is
        // not empty.
        if (!name.startsWith(owner) || name.size() <= owner.size() + 1)
            continue;
        const QString rest = name.mid(owner.size() + 1);
        const QString component = rest.section(QLatin1Char('.'), 0, 0);
        // Empty when the name has no second dot.
        const QString stateWord = rest.section(QLatin1Char('.'), 1);
        if (QWidget* target = FindComponent(this, component))
            LoadSkinFile(target, stateWord, folder.filePath(fileName));
    }
}

QRect TBaseForm::GetWorkArea() const {
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen, the window's own geometry serves as the work area.
    return display ? display->availableGeometry() : geometry();
}

void TBaseForm::ArrangeChromeImages(TSkinImage* left, TSkinImage* right, TSkinImage* top,
                                    TSkinImage* bottom, TSkinImage* topLeft, TSkinImage* topRight,
                                    TSkinImage* bottomLeft, TSkinImage* bottomRight) {
    // Edges stretch across the full width or height at their picture's thickness; corners take
    // their picture's size. With w = 500 and an 11-pixel right picture, the right strip sits at x
    // = 489.
    const int w = width(), h = height();
    const int leftWidth = left->PictureSize().width();
    left->setGeometry(0, 0, leftWidth, h);
    const int rightWidth = right->PictureSize().width();
    right->setGeometry(w - rightWidth, 0, rightWidth, h);
    const int topHeight = top->PictureSize().height();
    top->setGeometry(0, 0, w, topHeight);
    const int bottomHeight = bottom->PictureSize().height();
    bottom->setGeometry(0, h - bottomHeight, w, bottomHeight);
    const auto corner = [](TSkinImage* image, int x, int y) {
        image->setGeometry(QRect(QPoint(x, y), image->PictureSize()));
    };
    corner(topLeft, 0, 0);
    corner(topRight, w - topRight->PictureSize().width(), 0);
    corner(bottomLeft, 0, h - bottomLeft->PictureSize().height());
    corner(bottomRight, w - bottomRight->PictureSize().width(),
           h - bottomRight->PictureSize().height());
}

QString TBaseForm::LangText(const std::string& key) {
    return QString::fromStdString(GetLangText(key));
}

bool TBaseForm::UsesTranslation() {
    TLanguage* language = GetLanguage();
    // False also when there is no language object at all.
    return language && language->IsAvailable();
}

bool TBaseForm::IsMaximised() const {
    return FMaximised;
}

// The window keeps its own maximised state: it sizes itself to the work area (with a window
// manager or without one), and Qt drops a window's maximised state as soon as the program
// sets its geometry.
void TBaseForm::Maximise() {
    // A second Maximise does nothing, so FNormalGeometry keeps the rectangle from before the first
    // one.
    if (FMaximised)
        return;
    // Saved before the geometry changes; RestoreNormal puts it back.
    FNormalGeometry = geometry();
    FMaximised = true;
    setGeometry(GetWorkArea());
    WindowStateChanged();
}

void TBaseForm::RestoreNormal() {
    if (!FMaximised)
        return;
    FMaximised = false;
    // An invalid rectangle, such as one saved from a window that was never sized, leaves the
    // window at its current geometry.
    if (FNormalGeometry.isValid())
        setGeometry(FNormalGeometry);
    WindowStateChanged();
}

void TBaseForm::Minimise() {
    // Minimising uses Qt's own window state and is not recorded in FMaximised.
    showMinimized();
}

void TBaseForm::ToggleMaximised() {
    if (IsMaximised())
        RestoreNormal();
    else
        Maximise();
}

bool TBaseForm::GetResizeBorders(TResizeBorders&) const {
    // With no zones, HandleResizeZone never finds one, so it never sets a cursor or starts a
    // resize.
    return false;
}

// Each piece is placed from the design thicknesses against the current size. With the dialog
// design at 500×400, the right strip is at x = 489, the bottom strip at y = 388, and the 22×24
// bottom-right corner at (478, 376).
TChromeImages TBaseForm::NewChromeImages(const TChromeDesign& d) {
    const int w = width(), h = height();
    const QString art = QString::fromLatin1(d.Art);
    const auto image = [this, &art](const char* name, const char* piece, QRect place, int anchors) {
        return NewSkinImage(this, name, art + piece, place, anchors);
    };
    TChromeImages c{};
    c.Left = image("imgLeft", "-left", {0, 0, d.Left, h}, akLeft | akTop | akBottom);
    c.Right = image("imgRight", "-right", {w - d.Right, 0, d.Right, h}, akRight | akTop | akBottom);
    c.Top = image("imgTop", "-top", {0, 0, w, d.Top}, akLeft | akTop | akRight);
    c.Bottom =
        image("imgBottom", "-bottom", {0, h - d.Bottom, w, d.Bottom}, akLeft | akRight | akBottom);
    c.TopLeft = image("imgTopLeft", "-topleft", {{0, 0}, d.TopLeft}, akTopLeft);
    c.TopRight = image("imgTopRight", "-topright", {{w - d.TopRight.width(), 0}, d.TopRight},
                       akTop | akRight);
    c.BottomLeft = image("imgBottomLeft", "-bottomleft",
                         {{0, h - d.BottomLeft.height()}, d.BottomLeft}, akLeft | akBottom);
    c.BottomRight = image("imgBottomRight", "-bottomright",
                          {{w - d.BottomRight.width(), h - d.BottomRight.height()}, d.BottomRight},
                          akRight | akBottom);
    for (TSkinImage* corner : {c.TopLeft, c.TopRight, c.BottomLeft, c.BottomRight})
        corner->SetAutoSize(true);
    // The top edge and both top corners move the window only within the top title height, so a
    // press lower down on a tall corner does not drag.
    for (TSkinImage* strip : {c.Top, c.TopLeft, c.TopRight})
        BindTitleStrip(strip, true);
    return c;
}

TWindowButtons TBaseForm::NewWindowButtons(int minLeft) {
    // With minLeft 427, the buttons start at 427, 447 (maximise and restore, stacked) and 467,
    // each 17 pixels square, 8 from the top.
    constexpr int kStep = 20, kTop = 8, kSize = 17;
    const auto button = [this](const char* name, const char* art, int left) {
        return NewSkinButton(this, name, art, {left, kTop, kSize, kSize}, akTop | akRight);
    };
    const TWindowButtons buttons{button("btnMin", "winbtn-min", minLeft),
                                 button("btnMax", "winbtn-max", minLeft + kStep),
                                 button("btnRestore", "winbtn-restore", minLeft + kStep),
                                 button("btnCloseMe", "winbtn-close", minLeft + 2 * kStep)};
    // Max lies over Restore in the shared spot; derived windows choose which one is visible in
    // WindowStateChanged.
    buttons.Max->raise();
    connect(buttons.Min, &TsknButton::clicked, this, &TBaseForm::Minimise);
    connect(buttons.Max, &TsknButton::clicked, this, &TBaseForm::Maximise);
    connect(buttons.Restore, &TsknButton::clicked, this, &TBaseForm::RestoreNormal);
    connect(buttons.Close, &TsknButton::clicked, this, &QWidget::close);
    return buttons;
}

void TBaseForm::SetRoundOutline(int cornerSize) {
    FCornerSize = cornerSize;
    UpdateOutline();
}

void TBaseForm::UpdateOutline() {
    // A size of 0 or less sets no mask.
    if (FCornerSize <= 0)
        return;
    // The corner size is the diameter, so the radius is half the scaled value: 37 at 96 ppi gives
    // 18.5.
    const qreal radius = Scaled(FCornerSize) / 2.0;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), radius, radius);
    // The rounded rectangle is flattened to a polygon for the region; pixels outside it are
    // neither drawn nor given mouse events.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void TBaseForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rebuilds the mask for the new size, including sizes set by Maximise and by system resizes.
    UpdateOutline();
}

// The window's application-wide event filter sees the control's mouse events.
void TBaseForm::BindTitleStrip(QWidget* control, bool heightTest) {
    control->setProperty(kHeightTestProperty, heightTest);
}

bool TBaseForm::WithinTitleHeight(const QWidget* control, int y) const {
    return !control->property(kHeightTestProperty).toBool() ||
           (y >= 0 && y <= Scaled(kTitleDragHeight));
}

bool TBaseForm::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Events of non-widget objects and of other windows pass through untouched.
    if (!widget || widget->window() != this)
        return false;
    // A title event that is not consumed still goes on to the resize-zone check, so a title strip
    // at the window edge can start a resize.
    if (widget->property(kHeightTestProperty).isValid() && HandleTitleEvent(widget, event))
        return true;
    return HandleResizeZone(event);
}

bool TBaseForm::HandleTitleEvent(QWidget* control, QEvent* event) {
    // A press only arms a drag and lets the control receive the press; the first move with the
    // left button held starts one system move and consumes the event; a release disarms. A double
    // click is always consumed, even when it does not toggle.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        FDragArmed = mouse->button() == Qt::LeftButton &&
                     WithinTitleHeight(control, mouse->position().toPoint().y());
        return false;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!FDragArmed || !(mouse->buttons() & Qt::LeftButton))
            return false;
        FDragArmed = false;
        // A maximised window does not move, but the drag is still disarmed, so further moves pass
        // to the control.
        if (IsMaximised())
            return false;
        // No native handle exists before the window is created; the signal is emitted either way.
        if (windowHandle())
            windowHandle()->startSystemMove();
        emit SystemMoveStarted();
        return true;
    }
    case QEvent::MouseButtonRelease:
        FDragArmed = false;
        return false;
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        FDragArmed = false;
        if (mouse->button() == Qt::LeftButton && CanMaximiseByTitle() &&
            WithinTitleHeight(control, mouse->position().toPoint().y()))
            ToggleMaximised();
        return true;
    }
    default:
        return false;
    }
}

bool TBaseForm::HandleResizeZone(QEvent* event) {
    // Only presses and moves matter; every other event passes through.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    TResizeBorders borders;
    THitZone zone = THitZone::htNowhere;
    if (!IsMaximised() && GetResizeBorders(borders))
        zone = ResizeZoneAt(mapFromGlobal(mouse->globalPosition().toPoint()), size(), borders);
    // Hover only: moves with a button held leave the cursor alone.
    if (type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton) {
        if (zone != THitZone::htNowhere) {
            setCursor(CursorOfZone(zone));
            FZoneCursor = true;
        } else if (FZoneCursor) {
            unsetCursor();
            FZoneCursor = false;
        }
        return false;
    }
    // Only a left press inside a zone starts a resize; it is consumed so the control under it does
    // not also receive the press.
    if (type != QEvent::MouseButtonPress || zone == THitZone::htNowhere ||
        mouse->button() != Qt::LeftButton)
        return false;
    if (windowHandle())
        windowHandle()->startSystemResize(EdgesOfZone(zone));
    emit SystemResizeStarted(EdgesOfZone(zone));
    return true;
}

} // namespace loopconv
