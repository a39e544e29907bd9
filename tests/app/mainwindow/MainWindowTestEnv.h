#pragma once

#include "TestGif.h"
#include "mainwindow/MainFrm.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace loopconv {
class TApp;
} // namespace loopconv

// The Qt application of the widget tests, on the offscreen platform.
void EnsureTestApplication();

// Message boxes the code under test shows: each is recorded and answered with the next
// queued answer (Yes, No or OK by the box's buttons when none is queued: No for questions).
class TAnsweredBoxes {
public:
    TAnsweredBoxes();
    ~TAnsweredBoxes();
    void QueueAnswer(int result) { FAnswers.push_back(result); }
    const std::vector<std::string>& Texts() const { return FTexts; }

private:
    std::deque<int> FAnswers;
    std::vector<std::string> FTexts;
};

// The colour (0xRRGGBB) of frame i of TMainWindowTestEnv::Gif.
uint32_t TestFrameColour(int frame);

// A main window in a fresh user data folder, shown and active, with its message boxes
// answered by the test, and input files made in a temporary folder.
class TMainWindowTestEnv {
public:
    TMainWindowTestEnv();
    ~TMainWindowTestEnv();

    loopconv::TMainForm& Form() { return *FForm; }
    TAnsweredBoxes& Boxes() { return *FBoxes; }
    const testing_support::TTempDir& Dir() const { return FDir; }
    template <class T> T* Child(const char* name) const {
        return FForm->findChild<T*>(QString::fromLatin1(name));
    }

    // A GIF of `frames` full frames, frame i of TestFrameColour(i), 10 hundredths each.
    QString Gif(const std::string& name, int frames = 2, int width = 16, int height = 12) const;
    QString Png(const std::string& name, int width = 20, int height = 10) const;
    QString Text(const std::string& name) const;
    QString Bytes(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    testing_support::TTempDir FDir;
    std::unique_ptr<loopconv::TApp> FApp;
    std::unique_ptr<TAnsweredBoxes> FBoxes;
    std::unique_ptr<loopconv::TMainForm> FForm;
};
