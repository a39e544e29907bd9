// The windows on a screen of 120 pixels per inch, with Qt's own scaling off, so that the
// windows scale their design and relayout themselves. Its own test program: the density is
// fixed when the application starts.
#include "WindowTestEnv.h"

#include "dialogs/AboutFrm.h"
#include "mainwindow/MainFrm.h"
#include "widgets/SkinImage.h"

#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace loopconv;

namespace {

// This runs during static initialisation, before any test calls QtWidgetsApp, so both variables
// are in place when the application starts. The first test asserts the flag, which keeps the
// initialiser referenced.
const bool kDensitySet = [] {
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    setenv("QT_FONT_DPI", "120", 1);
    return true;
}();

// Frame pictures of distinct sizes in the test's skin folder, as the artwork would be.
void WriteArt(const std::string& skin, const char* name, QSize size) {
    // Only the picture's size matters to the layout; the colour is arbitrary.
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(QString::fromStdString(skin + name + ".png")));
}

// Each named child must sit flush in its own corner of the window's client rectangle.
void ExpectInCorners(const QWidget& window, const char* topLeft, const char* topRight,
                     const char* bottomLeft, const char* bottomRight) {
    const QRect client = window.rect();
    const auto geometry = [&window](const char* name) {
        return window.findChild<QWidget*>(name)->geometry();
    };
    EXPECT_EQ(geometry(topLeft).topLeft(), client.topLeft());
    EXPECT_EQ(geometry(topRight).topRight(), client.topRight());
    EXPECT_EQ(geometry(bottomLeft).bottomLeft(), client.bottomLeft());
    EXPECT_EQ(geometry(bottomRight).bottomRight(), client.bottomRight());
}

} // namespace

TEST(Relayout120, TheMainWindowScalesAndKeepsItsFramePicturesInTheCorners) {
    ASSERT_TRUE(kDensitySet);
    TWindowTestEnv env;
    const std::string skin = env.SkinFolder();
    for (const char* corner : {"main-topleft", "main-topright"})
        WriteArt(skin, corner, {48, 72});
    for (const char* corner : {"main-bottomleft", "main-bottomright"})
        WriteArt(skin, corner, {48, 121});
    WriteArt(skin, "main-left", {14, 1});
    WriteArt(skin, "main-right", {10, 1});
    WriteArt(skin, "main-top", {1, 72});
    WriteArt(skin, "main-bottom", {1, 121});

    TMainForm form;
    ASSERT_EQ(form.PixelsPerInch(), 120);
    EXPECT_EQ(form.size(), QSize(1100, 600));
    EXPECT_EQ(form.minimumSize(), QSize(1030, 500));
    ExpectInCorners(form, "imgTopLeft", "imgTopRight", "imgBottomLeft", "imgBottomRight");
    EXPECT_EQ(form.findChild<QWidget*>("imgTopLeft")->size(), QSize(48, 72)) << "picture size";
    // The right strip is as wide as the main-right picture: 1100 - 10 = 1090, and it spans the
    // full height of 600.
    EXPECT_EQ(form.findChild<QWidget*>("imgRight")->geometry(), QRect(1090, 0, 10, 600));
    // The client panel fills the space between the side strips: x 14 is the main-left width, and
    // 14 + 1076 = 1090 is where imgRight begins.
    EXPECT_EQ(form.findChild<QWidget*>("pnlClient")->geometry(), QRect(14, 74, 1076, 401));
    EXPECT_EQ(form.findChild<QWidget*>("btnCloseMe")->y(), 8);
    EXPECT_EQ(form.findChild<QWidget*>("btnAdd")->y(), 31);
    EXPECT_EQ(form.findChild<QWidget*>("btnConvert")->pos(), QPoint(1100 - 180, 600 - 80));
    EXPECT_EQ(form.findChild<QWidget*>("lblOutput")->mapTo(&form, QPoint(0, 0)).y(), 600 - 101);

    form.show();
    // The preview keeps its scaled distance to the bottom of its splitter pane (48 at 96).
    const QWidget* pane = form.findChild<QWidget*>("pnlRight");
    const QWidget* preview = form.findChild<QWidget*>("pnlPreview");
    // A distance of 48 px at 96 ppi becomes 48 x 120 / 96 = 60 px here.
    EXPECT_EQ(pane->height() - (preview->y() + preview->height()), 60);
    // After a resize, the corner pictures must follow the new client rectangle.
    form.resize(1300, 700);
    ExpectInCorners(form, "imgTopLeft", "imgTopRight", "imgBottomLeft", "imgBottomRight");
}

TEST(Relayout120, DialogCornersAndTheAboutBannerCentredWithTheVersionInside) {
    TWindowTestEnv env;
    const std::string skin = env.SkinFolder();
    WriteArt(skin, "dialog-topleft", {23, 34});
    WriteArt(skin, "dialog-topright", {24, 34});
    WriteArt(skin, "dialog-bottomleft", {23, 24});
    WriteArt(skin, "dialog-bottomright", {22, 24});

    TAboutForm about;
    EXPECT_EQ(about.size(), QSize(548, 421));
    ExpectInCorners(about, "imgTopLeft", "imgTopRight", "imgBottomLeft", "imgBottomRight");
    const QRect banner = about.findChild<QWidget*>("Image1")->geometry();
    // The banner is centred: its x is half the width left over beside it.
    EXPECT_EQ(banner.x(), (about.width() - banner.width()) / 2);
    const QRect version = about.findChild<QLabel*>("lblVersion")->geometry();
    // The version label's right edge sits 13 px inside the banner's right edge.
    EXPECT_EQ(version.x() + version.width(), banner.x() + banner.width() - 13);
    EXPECT_EQ(about.findChild<QWidget*>("btnCloseMe")->y(), 8);
}
