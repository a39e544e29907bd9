/*
 * Provides the shared offscreen Qt application and the per-test surroundings of a running program.
 * The constructor points the user data location at a temporary folder, resets configuration,
 * creates the application object with its program folder and skin folder, and installs it
 * globally. The destructor uninstalls that object and resets configuration again, so the next
 * environment starts from defaults. Gif writes a two-frame animated GIF into the data folder for
 * tests to load.
 */
#include "WindowTestEnv.h"

#include "project/AxConfig.h"

#include <QDir>

#include <cstdlib>

QApplication& QtWidgetsApp() {
    static int argc = 1;
    static char name[] = "test_app_window";
    static char* argv[] = {name, nullptr};
    // The variable is set only when absent, so a run can choose another platform. It has to be set
    // before the QApplication exists, because the platform is chosen when the application is
    // constructed.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // This function-local static is created on the first call only, and every later call returns
    // that same application. The static argc and argv outlive it, as QApplication requires.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

TWindowTestEnv::TWindowTestEnv() {
    QtWidgetsApp();
    // The variable is set before the configuration reset and the application object are created,
    // so anything they resolve under the user data location falls inside this test's temporary
    // folder.
    setenv("XDG_DATA_HOME", Data.Path().c_str(), 1);
    loopconv::ResetConfig(nullptr);
    App = std::make_unique<loopconv::TApp>(std::vector<std::string>{});
    App->ExeFolder = ProgramFolder.Path();
    QDir().mkpath(QString::fromStdString(SkinFolder()));
    loopconv::SetApp(App.get());
}

TWindowTestEnv::~TWindowTestEnv() {
    loopconv::SetApp(nullptr);
    loopconv::ResetConfig(nullptr);
}

std::string TWindowTestEnv::SkinFolder() const {
    return App->GetSkinFolder();
}

std::string TWindowTestEnv::Gif(const std::string& name) const {
    // The picture is 16 x 12 with a three-colour palette. The first frame covers the whole
    // picture, and the second is an 8 x 4 patch at 4,4.
    testing_support::TTestGif gif{16, 12, {0x000000, 0xFF0000, 0x00FF00}, 0, {}};
    gif.Frames.push_back(testing_support::SolidFrame(0, 0, 16, 12, 1));
    gif.Frames.push_back(testing_support::SolidFrame(4, 4, 8, 4, 2));
    const std::string path = Data.File(name);
    testing_support::WriteTestGif(path, gif);
    return path;
}
