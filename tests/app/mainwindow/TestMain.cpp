// The widget tests' own entry: the Qt application lives on main's stack, so it is gone before
// the process's exit handlers run (a static one would outlive the devices Qt Test makes).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
