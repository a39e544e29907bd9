#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace loopconv {
class TMainForm;
}

// What a window state gets to build itself: the main window (created and shown) and a folder
// for fixtures.
struct TShotContext {
    loopconv::TMainForm* MainForm;
    QString FixtureFolder; // ends with '/'
};

// One screenshot: a name (the PNG's name) and a builder that puts the windows into their
// state and returns the window to capture.
struct TShotState {
    const char* Name;
    std::function<QWidget*(TShotContext&)> Build;
};

const std::vector<TShotState>& ShotStates();
