/*
 * Builds the environment the widget tests share: a real application and main window whose user
 * data lives in a temporary folder. Message boxes are answered from a queue instead of blocking.
 * Small input files (GIF, PNG, plain text, raw bytes) are written into that folder. Construction
 * and destruction follow a strict order, because the window depends on the application and on the
 * message box hook.
 */
#include "MainWindowTestEnv.h"

#include "project/AxConfig.h"
#include "project/BaseProjMsgBox.h"
#include "shell/AxApp.h"

#include <QImage>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <memory>

using namespace loopconv;
using namespace testing_support;

// Uses the same formula as the palette that Gif writes, so frame i of that GIF shows this colour.
// For example, frame 1 gives red 40, green 90 and blue 255 - 7 = 248, which is 0x285AF8. frame * 7
// % 256 is taken before the subtraction.
uint32_t TestFrameColour(int frame) {
    const uint32_t red = static_cast<uint32_t>(frame * 40 % 256);
    const uint32_t green = static_cast<uint32_t>(frame * 90 % 256);
    const uint32_t blue = static_cast<uint32_t>(255 - frame * 7 % 256);
    return red << 16 | green << 8 | blue;
}

TAnsweredBoxes::TAnsweredBoxes() {
    // Title and icon are ignored. With no queued answer, a Yes/No box gets No and any other box
    // gets OK, so an unplanned question never confirms anything.
    SetMessageBoxHook([this](const std::string& text, const std::string&, int buttons, int) {
        FTexts.push_back(text);
        if (FAnswers.empty())
            return buttons == kMbYesNo ? kIdNo : kIdOk;
        const int answer = FAnswers.front();
        FAnswers.pop_front();
        return answer;
    });
}

TAnsweredBoxes::~TAnsweredBoxes() {
    // Removes the hook so that later boxes cannot reach this destroyed object.
    SetMessageBoxHook({});
}

TMainWindowTestEnv::TMainWindowTestEnv() {
    // HOME and the data folder point into the temporary folder before the config is reset and the
    // application starts, so each test reads and writes fresh settings.
    setenv("HOME", FDir.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", (FDir.Path() + "data").c_str(), 1);
    ResetConfig(nullptr);
    FApp = std::make_unique<TApp>(std::vector<std::string>{});
    SetApp(FApp.get());
    FApp->Startup();
    Config();
    // The hook is installed before the form is made, so boxes shown while it is being built are
    // answered too.
    FBoxes = std::make_unique<TAnsweredBoxes>();
    FForm = std::make_unique<TMainForm>();
    FForm->show();
    // Shown, activated and then waited for, so that focus and key clicks reach the window.
    FForm->activateWindow();
    (void)QTest::qWaitForWindowActive(FForm.get());
}

TMainWindowTestEnv::~TMainWindowTestEnv() {
    // Tears down in the reverse order of building: the window goes before the hook and the
    // application it uses, and the config is reset last.
    FForm.reset();
    FBoxes.reset();
    SetApp(nullptr);
    FApp.reset();
    ResetConfig(nullptr);
}

QString TMainWindowTestEnv::Gif(const std::string& name, int frames, int width, int height) const {
    TTestGif gif{width, height, {}, 0, {}};
    // Palette entry i equals TestFrameColour(i), and frame i is a solid frame of index i % 256.
    // Because 256 divides the modulus, this also matches for frame numbers of 256 and above.
    for (int i = 0; i < 256; ++i)
        gif.GlobalPalette.push_back(static_cast<uint32_t>(
            (i * 40 % 256) << 16 | (i * 90 % 256) << 8 | (255 - i * 7 % 256)));
    for (int i = 0; i < frames; ++i)
        gif.Frames.push_back(SolidFrame(0, 0, width, height, static_cast<uint8_t>(i % 256)));
    const std::string path = FDir.File(name);
    WriteTestGif(path, gif);
    return QString::fromStdString(path);
}

QString TMainWindowTestEnv::Png(const std::string& name, int width, int height) const {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    const QString path = QString::fromStdString(FDir.File(name));
    image.save(path);
    return path;
}

QString TMainWindowTestEnv::Text(const std::string& name) const {
    const std::string path = FDir.File(name);
    // A file whose content is not a picture, for the invalid-file cases.
    std::ofstream(path) << "not a picture\n";
    return QString::fromStdString(path);
}

QString TMainWindowTestEnv::Bytes(const std::string& name,
                                  const std::vector<uint8_t>& bytes) const {
    WriteBytes(FDir.File(name), bytes);
    return QString::fromStdString(FDir.File(name));
}
