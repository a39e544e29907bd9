#pragma once

#include "shell/HitTest.h"

#include <QRect>
#include <QWidget>

#include <string>
#include <tuple>

namespace loopconv {

class TSkinImage;
class TsknButton;

// The eight frame pictures of a window and their design: edge thicknesses and corner sizes.
struct TChromeImages {
    TSkinImage *Left, *Right, *Top, *Bottom, *TopLeft, *TopRight, *BottomLeft, *BottomRight;
    auto Tuple() const {
        return std::make_tuple(Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft,
                               BottomRight);
    }
};
// The caption buttons; maximise and restore share one spot.
struct TWindowButtons {
    TsknButton *Min, *Max, *Restore, *Close;
    auto Tuple() const { return std::make_tuple(Min, Max, Restore, Close); }
};
struct TChromeDesign {
    const char* Art; // art name prefix: Art + "-left", "-topleft", ...
    int Left, Right, Top, Bottom;
    QSize TopLeft, TopRight, BottomLeft, BottomRight;
};

// The base of every window: frameless, with a rounded outline, a title strip that moves the
// window, its own maximise to the work area, resize zones where a window asks for them, fonts
// by system language, translated captions and skin pictures.
//
// Windows are designed at 96 pixels per inch: a derived window builds its controls at their
// design places, then calls FormCreate. On other densities FormCreate first scales every named
// control (controls are named as in the design; unnamed ones are a widget's own parts), then
// calls AdjustLayout to put back what scaling misplaces.
class TBaseForm : public QWidget {
    Q_OBJECT
public:
    explicit TBaseForm(QWidget* parent = nullptr);
    ~TBaseForm() override;

    // Font name on the window and on every control by the system language.
    void LocaliseFonts();
    void LocaliseFonts(int languageId);
    // The character set LocaliseFonts chose; 0 while it changed nothing. Qt's fonts are
    // Unicode, so it is recorded rather than applied.
    int FontCharset() const { return FFontCharset; }
    // Skin files of the skin folder named prefix + "." + component [+ "." + state] replace
    // that component's picture. An empty prefix means the window's class name.
    void LoadSkinFiles(const QString& prefix = {});
    // The rectangle a maximised window covers.
    QRect GetWorkArea() const;
    // The eight frame pictures sized to their pictures and put to their edges and corners.
    void ArrangeChromeImages(TSkinImage* left, TSkinImage* right, TSkinImage* top,
                             TSkinImage* bottom, TSkinImage* topLeft, TSkinImage* topRight,
                             TSkinImage* bottomLeft, TSkinImage* bottomRight);
    // The active language's text for key; empty without a language.
    static QString LangText(const std::string& key);
    // Whether a language file with translations is in use.
    static bool UsesTranslation();

    // The window's class name without its namespace: "TAboutForm".
    QString ClassName() const;
    int PixelsPerInch() const;
    // A design value (pixels at 96 per inch) at this window's density.
    int Scaled(int designValue) const;

    bool IsMaximised() const;
    void Maximise();
    void RestoreNormal();
    void Minimise();
    // Resize zones of this window; false: it has none.
    virtual bool GetResizeBorders(TResizeBorders& borders) const;

signals:
    // The window handed a move or a resize to the window system.
    void SystemMoveStarted();
    void SystemResizeStarted(Qt::Edges edges);

protected:
    // Derived windows call this once, after building their controls.
    void FormCreate();
    virtual void LoadLanguage() {}
    virtual void LoadSkin() {}
    virtual void AdjustLayout() {}
    // Maximised or restored: derived windows swap their maximise and restore buttons.
    virtual void WindowStateChanged() {}
    // Whether a double click on the title strip may maximise.
    virtual bool CanMaximiseByTitle() const { return true; }

    // The frame pictures imgLeft ... imgBottomRight at the window's edges and corners, the top
    // ones moving the window.
    TChromeImages NewChromeImages(const TChromeDesign& design);
    // btnMin, btnMax, btnRestore, btnCloseMe in a row from minLeft at the top right, working.
    TWindowButtons NewWindowButtons(int minLeft);
    // The rounded outline with this corner size (design pixels), kept on every resize.
    void SetRoundOutline(int cornerSize);
    // Presses and double clicks on the control move and maximise the window; with heightTest
    // only within the top 28 pixels of the control.
    void BindTitleStrip(QWidget* control, bool heightTest);

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScaleDesign();
    void UpdateOutline();
    bool HandleTitleEvent(QWidget* control, QEvent* event);
    bool HandleResizeZone(QEvent* event);
    bool WithinTitleHeight(const QWidget* control, int y) const;
    void ToggleMaximised();

    int FCornerSize = 0;
    int FFontCharset = 0;
    bool FDragArmed = false;
    bool FZoneCursor = false;
    bool FMaximised = false;
    QRect FNormalGeometry;
};

} // namespace loopconv
