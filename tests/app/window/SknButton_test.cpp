/*
 * Tests the skinned button: which state it reports as it is pressed, checked and disabled, which
 * picture it holds for a state, and how state words from skin file names are parsed.
 */
#include "WindowTestEnv.h"

#include "widgets/SknButton.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace loopconv;

TEST(SknButton, DrawsThePictureOfItsStateAndFallsBackToNormal) {
    QtWidgetsApp();
    QWidget window;
    window.resize(100, 60);
    TsknButton button(&window, "btnTest");
    button.setGeometry(10, 10, 40, 30);
    QPixmap normal(40, 30);
    normal.fill(Qt::white);
    button.SetStatePicture(TButtonState::Normal, normal);
    window.show();
    QSignalSpy clicks(&button, &TsknButton::clicked);

    EXPECT_EQ(button.CurrentState(), TButtonState::Normal);
    QTest::mousePress(&button, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(button.CurrentState(), TButtonState::Down);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(clicks.count(), 1);

    button.setCheckable(true);
    button.setChecked(true);
    EXPECT_EQ(button.CurrentState(), TButtonState::StayDown);
    button.setEnabled(false);
    // Disabled wins over the checked StayDown state.
    EXPECT_EQ(button.CurrentState(), TButtonState::Disabled);
    QTest::mouseClick(&button, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(clicks.count(), 1) << "a disabled button does not click";
    EXPECT_TRUE(button.StatePicture(TButtonState::Disabled).isNull());
    // No Disabled picture is set, so the button falls back to the Normal one, whose 40 by 30 size
    // is also its size hint.
    EXPECT_EQ(button.sizeHint(), QSize(40, 30)) << "the normal picture's size";
}

TEST(SknButton, StateWordsOfSkinFiles) {
    const std::pair<const char*, TButtonState> words[] = {
        {"normal", TButtonState::Normal},     {"HOT", TButtonState::Hot},
        {"Down", TButtonState::Down},         {"disabled", TButtonState::Disabled},
        {"StayDown", TButtonState::StayDown},
    };
    for (const auto& [word, expected] : words) {
        TButtonState state = TButtonState::Normal;
        EXPECT_TRUE(ButtonStateFromWord(word, state)) << word;
        EXPECT_EQ(state, expected) << word;
    }
    TButtonState state = TButtonState::Hot;
    // Words are matched whole and without regard to case; a failed match returns false and leaves
    // the state untouched.
    for (const char* other : {"", "pressed", "stay-down", "hot.bmp"})
        EXPECT_FALSE(ButtonStateFromWord(other, state)) << other;
    EXPECT_EQ(state, TButtonState::Hot);
}
