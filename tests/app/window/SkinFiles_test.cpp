/*
 * Checks that the forms load replacement artwork from a skin folder and adapt their fonts to a
 * language. Skin files are named for the window class, then a component, then, for buttons, an
 * optional state word. Only matching .jpg and .bmp files are used. Pictures are compared by their
 * centre colour, so lossy JPEG output still passes.
 */
#include "WindowTestEnv.h"

#include "dialogs/AboutFrm.h"
#include "widgets/SkinImage.h"
#include "widgets/SknButton.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

using namespace loopconv;

namespace {

void WritePicture(const std::string& file, QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    // As an ASSERT in a void helper, a failed save returns only from this helper, and the test
    // carries on.
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
}

// The colour at the picture's centre, to within JPEG's loss.
bool CentreIs(const QPixmap& pixmap, QColor expected) {
    const QImage image = pixmap.toImage();
    const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    // Each channel may differ by up to 11, which absorbs JPEG rounding on a flat fill.
    return std::abs(c.red() - expected.red()) < 12 && std::abs(c.green() - expected.green()) < 12 &&
           std::abs(c.blue() - expected.blue()) < 12;
}

} // namespace

TEST(SkinFiles, NamedAfterTheWindowAndAComponentTheyReplaceItsPicture) {
    TWindowTestEnv env;
    const std::string skin = env.SkinFolder();
    WritePicture(skin + "TAboutForm.Image1.jpg", {387, 85}, Qt::red);
    WritePicture(skin + "TAboutForm.btnCloseMe.hot.bmp", {17, 17}, Qt::green);
    WritePicture(skin + "TAboutForm.btnCloseMe.DOWN.bmp", {17, 17}, Qt::blue);
    WritePicture(skin + "TAboutForm.btnCloseMe.pressed.bmp", {17, 17}, Qt::yellow);
    WritePicture(skin + "TAboutForm.btnCloseMe.bmp", {17, 17}, Qt::yellow);
    WritePicture(skin + "TAboutForm.NoSuchControl.jpg", {10, 10}, Qt::yellow);
    // Files for a control that does not exist and for a label sit beside the valid ones; building
    // the form must still succeed.
    WritePicture(skin + "TAboutForm.lblVersion.jpg", {10, 10}, Qt::yellow);
    WritePicture(skin + "tAboutForm.imgTop.jpg", {10, 10}, Qt::yellow); // prefix case counts
    WritePicture(skin + "TAboutForm.imgtop.png", {10, 10}, Qt::yellow); // only .jpg and .bmp

    TAboutForm about;
    auto* banner = about.findChild<TSkinImage*>("Image1");
    auto* close = about.findChild<TsknButton*>("btnCloseMe");
    auto* top = about.findChild<TSkinImage*>("imgTop");
    EXPECT_TRUE(CentreIs(banner->Picture(), Qt::red));
    EXPECT_TRUE(CentreIs(close->StatePicture(TButtonState::Hot), Qt::green));
    EXPECT_TRUE(CentreIs(close->StatePicture(TButtonState::Down), Qt::blue))
        << "state words ignore letter case";
    EXPECT_TRUE(close->StatePicture(TButtonState::Normal).isNull())
        << "no state word, or an unknown one, loads nothing";
    EXPECT_TRUE(top->Picture().isNull());
}

TEST(SkinFiles, VideoJpgReplacesTheAboutBanner) {
    TWindowTestEnv env;
    {
        // Scoped so this first form is gone before video.jpg is written and a second form reads
        // the folder again.
        TAboutForm about;
        EXPECT_TRUE(about.findChild<TSkinImage*>("Image1")->Picture().isNull())
            << "no artwork in this program folder";
    }
    WritePicture(env.SkinFolder() + "video.jpg", {387, 85}, Qt::darkCyan);
    TAboutForm about;
    EXPECT_TRUE(CentreIs(about.findChild<TSkinImage*>("Image1")->Picture(), Qt::darkCyan));
}

TEST(SkinFiles, ADamagedSkinFileLeavesTheDesignedPicture) {
    TWindowTestEnv env;
    testing_support::WriteBytes(env.SkinFolder() + "TAboutForm.Image1.jpg", {'n', 'o', 't'});
    TAboutForm about;
    // An unreadable file leaves the picture null, the same as having no skin file in this
    // environment.
    EXPECT_TRUE(about.findChild<TSkinImage*>("Image1")->Picture().isNull());
}

TEST(LocaliseFonts, JapaneseMakesEveryFontArialUsEnglishChangesNothing) {
    TWindowTestEnv env;
    TAboutForm english;
    english.LocaliseFonts(1033);
    EXPECT_EQ(english.FontCharset(), 0);
    EXPECT_EQ(english.findChild<QLabel*>("lblVersion")->font().family(), "MS Sans Serif");

    TAboutForm japanese;
    japanese.LocaliseFonts(1041);
    EXPECT_EQ(japanese.FontCharset(), 128);
    EXPECT_EQ(japanese.font().family(), "Arial");
    // Every child, not only the form, takes the new family, while lblVersion keeps its bold
    // weight.
    for (const QWidget* child : japanese.findChildren<QWidget*>())
        EXPECT_EQ(child->font().family(), "Arial") << child->objectName().toStdString();
    EXPECT_TRUE(japanese.findChild<QLabel*>("lblVersion")->font().bold()) << "only the name";

    // Further language numbers, each paired with the charset FontCharset must report; a fresh form
    // is built for each.
    const std::pair<int, int> charsets[] = {{1042, 129}, {1049, 204}, {1031, 1}, {2052, 0}};
    for (const auto& [language, charset] : charsets) {
        TAboutForm about;
        about.LocaliseFonts(language);
        EXPECT_EQ(about.FontCharset(), charset) << language;
    }
}
