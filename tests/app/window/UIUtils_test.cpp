/*
 * Checks the shell's widget helpers on real Qt widgets in the shared offscreen application. The
 * helpers under test shorten link text to fit a width, fill and read the video format combo from
 * the offered formats, set control values without firing change signals, and enable or disable a
 * container's controls. Each test calls QtWidgetsApp first, because a QApplication must exist
 * before any widget is built. Signal spies are attached before the helpers run, so any change
 * notification they raise is counted, and the tests require none.
 */
#include "WindowTestEnv.h"

#include "loopconv/OfferedFormats.h"
#include "loopconv/VideoFormat.h"
#include "shell/UIUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace loopconv;

TEST(FitLinkText, CutsAWideTextWithDotsAndLeavesAShortOne) {
    QtWidgetsApp();
    QLabel wide("Purchase: https://www.veyra.example/a/very/long/path/to/the/purchase/page");
    wide.adjustSize();
    // With a 150 px limit, the assertions require that the shortened text keeps its beginning,
    // ends in "...", and that both the measured text and the resized label stay within 150 px.
    FitLinkText(&wide, 150);
    EXPECT_TRUE(wide.text().endsWith("...")) << wide.text().toStdString();
    EXPECT_TRUE(wide.text().startsWith("Purchase: h"));
    EXPECT_LE(wide.fontMetrics().horizontalAdvance(wide.text()), 150);
    EXPECT_LE(wide.width(), 150);

    QLabel shortOne("Purchase: a.example");
    shortOne.adjustSize();
    FitLinkText(&shortOne, 150);
    // A text already narrower than the limit comes back unchanged.
    EXPECT_EQ(shortOne.text(), "Purchase: a.example");
}

TEST(VideoFormatCombo, OneItemPerOfferedFormatSelectedSilently) {
    QtWidgetsApp();
    QComboBox combo;
    // The leftover "stale" item shows that filling replaces what was there: the count must equal
    // the offered formats exactly.
    combo.addItem("stale");
    // The spy is attached before the fill, so a currentIndexChanged from filling or from the later
    // selections would be counted; the test requires zero.
    QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);
    FillVideoFormatCombo(&combo);
    ASSERT_EQ(combo.count(), static_cast<int>(GetOfferedFormats().size()));
    EXPECT_EQ(combo.itemText(0), "AVI video (MPEG-4 Visual + MP3) (*.avi)");
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(GetSelectedVideoFormat(&combo), static_cast<int>(TVideoFormat::vfAVI));

    SelectVideoFormat(&combo, static_cast<int>(TVideoFormat::vfMKV));
    EXPECT_EQ(GetSelectedVideoFormat(&combo), static_cast<int>(TVideoFormat::vfMKV));
    // An id with no item leaves the previous selection in place rather than clearing it.
    SelectVideoFormat(&combo, static_cast<int>(TVideoFormat::vfGIF)); // not offered
    EXPECT_EQ(GetSelectedVideoFormat(&combo), static_cast<int>(TVideoFormat::vfMKV));
    EXPECT_EQ(changes.count(), 0);

    QComboBox empty;
    // A combo with no items reads back as vfNone.
    EXPECT_EQ(GetSelectedVideoFormat(&empty), static_cast<int>(TVideoFormat::vfNone));
}

TEST(SetValueSilently, NoChangeHandlerRuns) {
    QtWidgetsApp();
    QComboBox list;
    list.addItems({"Bitmap", "JPEG", "PNG"});
    QComboBox editable;
    editable.setEditable(true);
    editable.addItems({"100", "90"});
    QCheckBox check;
    QLineEdit edit;
    QSignalSpy listChanges(&list, &QComboBox::currentIndexChanged);
    QSignalSpy editableChanges(&editable, &QComboBox::editTextChanged);
    QSignalSpy checkClicks(&check, &QCheckBox::toggled);
    QSignalSpy editChanges(&edit, &QLineEdit::textChanged);

    SetValueSilently(&list, 2);
    EXPECT_EQ(list.currentText(), "PNG");
    SetValueSilently(&list, QString("JPEG"));
    EXPECT_EQ(list.currentIndex(), 1);
    // In a non-editable combo an unknown text keeps the current index, while the editable combo
    // below takes a text that no item holds.
    SetValueSilently(&list, QString("GIF")); // no such item in a fixed list
    EXPECT_EQ(list.currentIndex(), 1);
    SetValueSilently(&editable, QString("77"));
    EXPECT_EQ(editable.currentText(), "77");
    SetValueSilently(&check, true);
    EXPECT_TRUE(check.isChecked());
    SetValueSilently(&edit, "/out/");
    EXPECT_EQ(edit.text(), "/out/");
    EXPECT_EQ(listChanges.count() + editableChanges.count() + checkClicks.count() +
                  editChanges.count(),
              0);
}

TEST(EnableChildren, EveryControlInsideButNotTheContainer) {
    QtWidgetsApp();
    QWidget container;
    auto* edit = new QLineEdit(&container);
    auto* inner = new QWidget(&container);
    auto* check = new QCheckBox(inner);
    auto* label = new QLabel(inner);
    // Disabling reaches the check box and label nested in the inner panel, yet the container and
    // the panel themselves stay enabled.
    EnableChildren(&container, false);
    EXPECT_TRUE(container.isEnabled());
    EXPECT_TRUE(inner->isEnabled()) << "panels are descended into, not switched";
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(label->isEnabled());
    EnableChildren(&container, true);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(check->isEnabled());
}
