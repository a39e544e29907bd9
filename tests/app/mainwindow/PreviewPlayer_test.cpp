/*
 * Tests the preview player panel on tasks added through the task list. It follows the frame
 * counter label ("n / total"), which of Play, Pause, Prior and Next are enabled, and the colour of
 * the shown picture. GIFs made by the environment give one known colour per frame, so frames can
 * be told apart. The second half builds GIFs byte by byte, with partial, transparent and
 * off-screen frames, and checks that paused stepping shows the same pixels as the BMP image
 * sequence the conversion writes.
 */
#include "GifBytes.h"
#include "JobFixtures.h"
#include "MainWindowTestEnv.h"

#include "Gif2Video.h"
#include "ImageSerialNames.h"
#include "imaging/ImageFile.h"
#include "mainwindow/PreviewPicture.h"
#include "mainwindow/PreviewPlayer.h"
#include "mainwindow/TaskListView.h"
#include "project/AxConfig.h"
#include "project/BaseProjMsgBox.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace loopconv;
using namespace testing_support;

namespace {

class PreviewPlayerTest : public ::testing::Test {
protected:
    TPreviewPlayer* Player() { return Env.Child<TPreviewPlayer>("pnlRight"); }
    TPreviewPicture* Picture() { return Env.Child<TPreviewPicture>("imgPreview"); }
    QString Counter() { return Env.Child<QLabel>("lblFrame")->text(); }
    bool Enabled(const char* button) { return Env.Child<QWidget>(button)->isEnabled(); }
    // Play, Pause, Prior frame, Next frame.
    std::vector<bool> Buttons() {
        return {Enabled("btnPlay"), Enabled("btnPause"), Enabled("btnPriorFrame"),
                Enabled("btnNextFrame")};
    }
    void Click(const char* button) {
        QTest::mouseClick(Env.Child<QWidget>(button), Qt::LeftButton);
    }
    // Adds the file through the task list, as a drop would, so its row becomes the previewed task.
    void Add(const QString& file) { Env.Form().TaskList()->AddFiles({file}); }

    // The shown picture's colour (0xRRGGBB) at a point of the source.
    uint32_t ShownColour(int x = 0, int y = 0) {
        const TColor c = Picture()->Picture().PixelColor(x, y);
        // The low byte moves to bits 16 to 23 and bits 16 to 23 move to the low byte, with green
        // kept, giving the 0xRRGGBB order of TestFrameColour.
        return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }

    // Runs the event loop until done() holds; false after timeoutMs. Every counter text seen on
    // the way is recorded in order.
    bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            // qWait handles events while waiting. The counter is recorded only when its text
            // changes, so Seen lists each distinct frame once, in order.
            QTest::qWait(2);
            if (Seen.isEmpty() || Seen.back() != Counter())
                Seen << Counter();
        }
        return true;
    }

    TMainWindowTestEnv Env;
    QStringList Seen;
    // While playing only Pause is enabled, and while paused everything but Pause is enabled.
    const std::vector<bool> Playing{false, true, false, false};
    const std::vector<bool> Paused{true, false, true, true};
    const std::vector<bool> NoneEnabled{false, false, false, false};
};

// With looping off, three frames of 10 hundredths each take about 300 ms. The check allows 10 ms
// less, because the clock starts before Add.
TEST_F(PreviewPlayerTest, AGifPlaysOnceStopsOnItsLastFrameAndPlayRestarts) {
    Config().SetPreviewLoop(false);
    QElapsedTimer clock;
    clock.start();
    Add(Env.Gif("three.gif", 3));
    EXPECT_EQ(Counter(), "1 / 3");
    EXPECT_EQ(ShownColour(), TestFrameColour(0));
    EXPECT_EQ(Buttons(), Playing);

    ASSERT_TRUE(WaitFor([&] { return !Enabled("btnPause"); }));
    // Each frame stays for its 10 hundredths before the pass ends.
    EXPECT_GE(clock.elapsed(), 290);
    EXPECT_TRUE(Seen.contains("2 / 3"));
    EXPECT_EQ(Counter(), "3 / 3");
    EXPECT_EQ(ShownColour(), TestFrameColour(2));
    EXPECT_EQ(Buttons(), Paused);

    // Play starts over from the first frame, and an immediate Pause stays on that frame.
    Click("btnPlay");
    EXPECT_EQ(Counter(), "1 / 3");
    EXPECT_EQ(ShownColour(), TestFrameColour(0));
    EXPECT_EQ(Buttons(), Playing);
    Click("btnPause");
    EXPECT_EQ(Counter(), "1 / 3");
    EXPECT_EQ(ShownColour(), TestFrameColour(0));
    EXPECT_EQ(Buttons(), Paused);
}

TEST_F(PreviewPlayerTest, StepsStopAtBothEnds) {
    Add(Env.Gif("three.gif", 3));
    Click("btnPause");
    // Prior on the first frame and Next on the last frame leave the frame as it is. The table
    // checks both ends from either direction.
    const std::pair<const char*, int> steps[] = {
        {"btnPriorFrame", 0}, {"btnNextFrame", 1},  {"btnNextFrame", 2},
        {"btnNextFrame", 2},  {"btnPriorFrame", 1}, {"btnPriorFrame", 0},
    };
    for (const auto& [button, frame] : steps) {
        Click(button);
        EXPECT_EQ(Counter(), QStringLiteral("%1 / 3").arg(frame + 1)) << button;
        EXPECT_EQ(ShownColour(), TestFrameColour(frame)) << button;
    }
    EXPECT_EQ(Buttons(), Paused);
}

TEST_F(PreviewPlayerTest, WithPreviewLoopOnTheAnimationStartsOver) {
    Config().SetPreviewLoop(true);
    Add(Env.Gif("three.gif", 3));
    // The counter must have shown the last frame and then be back at the first, which proves that
    // playing wrapped round instead of stopping.
    ASSERT_TRUE(WaitFor([&] { return Seen.contains("3 / 3") && Counter() == "1 / 3"; }));
    EXPECT_EQ(Buttons(), Playing);
}

TEST_F(PreviewPlayerTest, AOneFrameGifCountsOneOfOneAtAllTimes) {
    Add(Env.Gif("one.gif", 1));
    EXPECT_EQ(Counter(), "1 / 1");
    ASSERT_TRUE(WaitFor([&] { return !Enabled("btnPause"); }));
    EXPECT_EQ(Counter(), "1 / 1");
    for (const char* button : {"btnPlay", "btnPause", "btnNextFrame", "btnPriorFrame"}) {
        Click(button);
        EXPECT_EQ(Counter(), "1 / 1") << button;
    }
    // The counter must never have shown frame 0, even for a moment during playing.
    EXPECT_FALSE(Seen.contains("0 / 1"));
}

TEST_F(PreviewPlayerTest, AStillImageIsShownAsItIsWithEveryButtonDisabled) {
    Add(Env.Png("still.png", 20, 10));
    EXPECT_EQ(Counter(), "1 / 1");
    EXPECT_EQ(Buttons(), NoneEnabled);
    // The fill colour 200, 40, 40 is 0xC8, 0x28, 0x28. Because the image is 20 x 10, the scaled
    // picture keeps its 2:1 ratio.
    EXPECT_EQ(ShownColour(5, 5), 0xC82828u);
    // Wider than high: the picture fills the panel's width, centred.
    EXPECT_EQ(Picture()->width(), 2 * Picture()->height());
}

TEST_F(PreviewPlayerTest, RemovingTheLastRowEmptiesThePlayer) {
    Add(Env.Gif("three.gif", 3));
    // Yes confirms removing the only, selected row.
    Env.Boxes().QueueAnswer(kIdYes);
    Click("btnRemove");
    EXPECT_EQ(Counter(), "0 / 0");
    EXPECT_EQ(Buttons(), NoneEnabled);
    EXPECT_FALSE(Picture()->HasPicture());
    EXPECT_EQ(Env.Form().TaskList()->List()->topLevelItemCount(), 0);
}

TEST_F(PreviewPlayerTest, AGifWithoutAFrameToShowDoesNotFail) {
    // The image block has a width and height of 0 and empty LZW data, so no frame can be shown.
    // Screen's palette entry 1, 0x445566, is what the player shows as background.
    const QString empty = Env.Bytes("empty.gif", TGifBytes()
                                                     .Screen(8, 8, {0x112233, 0x445566}, 1)
                                                     .Control(10)
                                                     .ImageData(0, 0, 0, 0, 2, EmptyLzwData())
                                                     .Trailer()
                                                     .Bytes());
    Add(empty);
    EXPECT_EQ(Counter(), "0 / 0");
    for (const char* button : {"btnPlay", "btnPause", "btnNextFrame", "btnPriorFrame"})
        Click(button);
    EXPECT_EQ(Counter(), "0 / 0");
    EXPECT_EQ(ShownColour(), 0x445566u) << "the background";
}

// The PNG is added first, so the GIF in row 1 is valid when added and is then deleted. Clicking
// that row makes the player load it, which fails with one message box naming the file and leaves
// the player empty.
TEST_F(PreviewPlayerTest, AFileThatCanNoLongerBeLoadedEmptiesThePlayerWithItsError) {
    const QString gif = Env.Gif("gone.gif", 3);
    const QString png = Env.Png("still.png");
    Env.Form().TaskList()->AddFiles({png, gif});
    std::remove(gif.toStdString().c_str());
    QTreeWidget* list = Env.Form().TaskList()->List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(1)).center());
    ASSERT_EQ(Env.Boxes().Texts().size(), 1u);
    EXPECT_NE(Env.Boxes().Texts()[0].find("gone.gif"), std::string::npos);
    EXPECT_EQ(Counter(), "0 / 0");
    EXPECT_EQ(Buttons(), NoneEnabled);
    EXPECT_FALSE(Picture()->HasPicture());
}

// ---- The same frames as the image sequence

const std::vector<uint32_t> kPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// Fills the indices with (i * 7 + seed * 3) / 5 % 4, a value from 0 to 3 that picks one of the
// four palette colours. With seed 0, the first four indices are 0, 1, 2, 0.
std::vector<uint8_t> Pattern(int width, int height, int seed) {
    std::vector<uint8_t> indices(static_cast<size_t>(width * height));
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint8_t>((i * 7 + static_cast<size_t>(seed) * 3) / 5 % 4);
    return indices;
}

// Forty frames of sub-rectangles with transparency (index 3) that restore to the previous
// picture, to the background, or stay, so stepping back starts from kept canvas states.
std::vector<uint8_t> RestoreToPreviousGif() {
    TGifBytes gif;
    // Frame 0 is opaque and covers the whole 24 x 24 screen, so every later frame starts from a
    // full canvas.
    gif.Screen(24, 24, kPalette, 2).Control(4).Image(0, 0, 24, 24, Pattern(24, 24, 0));
    for (int i = 1; i < 40; ++i) {
        // The size runs from 4 to 12, and the offsets are taken modulo 24 - size, so each
        // rectangle stays inside the screen. For example, i = 1 gives size 5 at left 5 % 19 = 5
        // and top 3 % 19 = 3.
        const int size = 4 + i % 9;
        const int left = (i * 5) % (24 - size), top = (i * 3) % (24 - size);
        // The second Control argument cycles through 1, 3 and 2 with i % 3, and palette index 3 is
        // passed as the third argument.
        gif.Control(4, i % 3 == 0 ? 1 : (i % 3 == 1 ? 3 : 2), 3)
            .Image(left, top, size, size, Pattern(size, size, i));
    }
    return gif.Trailer().Bytes();
}

// Frames partly and wholly outside the logical screen, between full ones.
std::vector<uint8_t> OffScreenGif() {
    // On the 16 x 16 screen, frame 2 reaches 22 on both axes, frame 3 starts at x 20 and lies
    // wholly outside, frame 4 reaches x 24, and frame 5 reaches y 20.
    return TGifBytes()
        .Screen(16, 16, kPalette)
        .Control(10)
        .Image(0, 0, 16, 16, Pattern(16, 16, 1))
        .Control(10, 3)
        .Image(10, 10, 12, 12, Pattern(12, 12, 2))
        .Control(10)
        .Image(20, 0, 8, 8, Pattern(8, 8, 3))
        .Control(10, 2)
        .Image(8, 4, 16, 4, Pattern(16, 4, 4))
        .Control(10)
        .Image(0, 12, 4, 8, Pattern(4, 8, 5))
        .Trailer()
        .Bytes();
}

// The GIF's image sequence as the conversion writes it (BMP files).
std::vector<TBitmap> ImageSequence(const std::string& gif, const TTempDir& dir, int frames) {
    // Converts the GIF in image-serial mode into the folder seq/ with prefix "f". The files are
    // then loaded from the names ImageSerialFileName builds for numbers 1 to frames, with the
    // digit count taken from the frame total.
    TConfigFlagV config = MakeRunConfig(nullptr, TConvertMode::cmImageSerial, dir.Path());
    TConvertFlagV task = MakeImageTask(gif, dir.File("seq/"), 0);
    task.ImagePrefix = "f";
    TGif2Video job(task, config);
    job.ConvertToImageSerial();
    EXPECT_EQ(job.ErrorText(), "");
    std::vector<TBitmap> images;
    for (int i = 1; i <= frames; ++i)
        images.push_back(LoadImageFile(
            ImageSerialFileName(dir.File("seq/"), "f", i, ImageSerialDigits(frames), ".bmp")));
    return images;
}

// Sizes must match before pixels are compared one by one. The first difference gives false.
bool SamePixels(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.PixelColor(x, y) != b.PixelColor(x, y))
                return false;
    return true;
}

TEST_F(PreviewPlayerTest, PausedAndSteppedFramesAreTheImageSequenceFrames) {
    const struct {
        const char* Name;
        std::vector<uint8_t> Bytes;
        int Frames;
    } cases[] = {{"restore.gif", RestoreToPreviousGif(), 40}, {"off.gif", OffScreenGif(), 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString gif = Env.Bytes(c.Name, c.Bytes);
        const std::vector<TBitmap> expected = ImageSequence(gif.toStdString(), Env.Dir(), c.Frames);
        Add(gif);
        QTreeWidget* list = Env.Form().TaskList()->List();
        // Rows from earlier cases stay in the list, and adding does not move an existing focus, so
        // the new last row is made current.
        list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
        // Pausing right after adding keeps the first frame, as the counter check confirms.
        Click("btnPause");
        ASSERT_EQ(Counter(), QStringLiteral("1 / %1").arg(c.Frames));
        for (int i = 0; i < c.Frames; ++i) {
            EXPECT_TRUE(SamePixels(Picture()->Picture(), expected[i])) << "forward, frame " << i;
            // The Next click after the last frame leaves the player on that frame, so the backward
            // pass starts from the last frame without an extra step.
            Click("btnNextFrame");
        }
        for (int i = c.Frames - 1; i >= 0; --i) {
            EXPECT_TRUE(SamePixels(Picture()->Picture(), expected[i])) << "back, frame " << i;
            Click("btnPriorFrame");
        }
    }
}

} // namespace
