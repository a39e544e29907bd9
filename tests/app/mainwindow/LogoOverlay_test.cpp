/*
 * Checks where a logo is placed on a frame and how TLogoOverlay draws it straight into the
 * engine's padded B,G,R,A frame buffer. The tests cover every placement, an unreadable or absent
 * logo, and that a changed logo file does not change the picture once it has been decoded.
 */
#include "mainwindow/LogoOverlay.h"

#include "TestGif.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

using namespace loopconv;
using namespace testing_support;

namespace {

TEST(LogoPlace, EveryPositionOnA320x240Frame) {
    struct TCase {
        uint8_t Position;
        QPoint Place;
    };
    // Position 0 gives the margins (10, 5); 1 gives 320 − 50 − 10 = 260; 2 gives 240 − 20 − 5 =
    // 215; 4 centres the logo at ((320 − 50) / 2, (240 − 20) / 2) = (135, 110) without margins; 9,
    // out of range, falls back to the centre.
    for (const TCase& c : {TCase{0, {10, 5}}, TCase{1, {260, 5}}, TCase{2, {10, 215}},
                           TCase{3, {260, 215}}, TCase{4, {135, 110}}, TCase{9, {135, 110}}}) {
        const TLogoSettings settings{"", c.Position, 10, 5};
        EXPECT_EQ(LogoPlace(settings, 320, 240, 50, 20), c.Place) << int(c.Position);
    }
}

// A black 320 x 240 video frame in the engine's B,G,R,A layout, with padded rows.
struct TFrame {
    // Each row is 1280 pixel bytes plus 16 bytes of padding, which the overlay must skip.
    static constexpr int kStride = 320 * 4 + 16;
    std::vector<uint8_t> Bytes = std::vector<uint8_t>(kStride * 240, 0);
    TFrameSurface Surface{Bytes.data(), 320, 240, kStride, false};
    uint32_t Pixel(int x, int y) const {
        const uint8_t* p = &Bytes[y * kStride + x * 4];
        // Bytes are stored blue, green, red, alpha; this rebuilds 0xRRGGBB and ignores alpha.
        return (p[2] << 16) | (p[1] << 8) | p[0]; // 0xRRGGBB
    }
};

TEST(LogoOverlay, DrawnInPlaceOntoTheEnginesFrame) {
    TTempDir folder;
    QImage logo(50, 20, QImage::Format_ARGB32);
    logo.fill(QColor(0x20, 0x80, 0xF0));
    ASSERT_TRUE(logo.save(QString::fromStdString(folder.File("logo.png"))));
    const TLogoOverlay overlay({folder.File("logo.png"), 3, 10, 5});
    TFrame frame;
    overlay.DrawOverlay(frame.Surface, 320, 240, 0, 1);
    // The same colour read back shows that red and blue end up in the right bytes.
    EXPECT_EQ(frame.Pixel(260, 215), 0x2080F0u);
    EXPECT_EQ(frame.Pixel(309, 234), 0x2080F0u);
    EXPECT_EQ(frame.Pixel(259, 215), 0u);
    EXPECT_EQ(frame.Pixel(260, 214), 0u);
    // Just past the right edge (x 310) and the bottom edge (y 235) the frame stays black.
    EXPECT_EQ(frame.Pixel(310, 234), 0u);
    EXPECT_EQ(frame.Pixel(260, 235), 0u);
    // The padding past each row stays untouched.
    EXPECT_EQ(frame.Bytes[215 * TFrame::kStride + 320 * 4], 0);
}

TEST(LogoOverlay, UnreadableOrMissingLogoDrawsNothing) {
    TTempDir folder;
    WriteBytes(folder.File("logo.png"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    for (const std::string& file :
         {folder.File("logo.png"), folder.File("absent.png"), std::string()}) {
        const TLogoOverlay overlay({file, 0, 0, 0});
        TFrame frame;
        overlay.DrawOverlay(frame.Surface, 320, 240, 0, 1);
        // Every byte still zero means nothing at all was drawn.
        EXPECT_EQ(std::count(frame.Bytes.begin(), frame.Bytes.end(), 0),
                  static_cast<long>(frame.Bytes.size()))
            << file;
    }
}

TEST(LogoOverlay, DecodedOnceAndKeptWhenTheFileChanges) {
    TTempDir folder;
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const QString file = QString::fromStdString(folder.File("logo.png"));
    ASSERT_TRUE(logo.save(file));
    const TLogoOverlay overlay({folder.File("logo.png"), 0, 0, 0});
    TFrame frame;
    overlay.DrawOverlay(frame.Surface, 320, 240, 0, 2);
    logo.fill(Qt::green);
    ASSERT_TRUE(logo.save(file));
    // The second draw still gives red at (0, 0), the top-left corner for position 0 with zero
    // margins, so the logo was read once and kept.
    overlay.DrawOverlay(frame.Surface, 320, 240, 1, 2);
    EXPECT_EQ(frame.Pixel(0, 0), 0xFF0000u);
}

} // namespace
