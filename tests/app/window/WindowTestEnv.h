#pragma once

#include "TestGif.h"
#include "shell/AxApp.h"

#include <QApplication>
#include <QUrl>

#include <memory>
#include <string>

// The widget tests' application: offscreen, created once for the test program.
QApplication& QtWidgetsApp();

// Stands in for the browser and the file manager: records what the program asks to open.
// Install it with QDesktopServices::setUrlHandler(scheme, &recorder, "Open").
class TUrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened << url; }
};

// A running program's surroundings for one test: the user data folder in a fresh temporary
// folder, default configuration, an application object whose program folder (and so skin
// folder) is another fresh folder, so tests can put skin files there.
class TWindowTestEnv {
public:
    TWindowTestEnv();
    ~TWindowTestEnv();

    std::string SkinFolder() const; // ends with '/'
    // A small animated GIF in the data folder.
    std::string Gif(const std::string& name) const;

    testing_support::TTempDir Data;
    testing_support::TTempDir ProgramFolder;
    std::unique_ptr<loopconv::TApp> App;
};
