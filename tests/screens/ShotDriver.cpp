// Builds one window state of the program under a real X server and captures the screen
// around it: `loopcast_shots --list` names the states, `loopcast_shots STATE OUT.png` takes
// one. Run by scripts/screenshots under Xvfb; HOME should point at a scratch folder.
#include "ShotStates.h"

#include "mainwindow/MainFrm.h"
#include "project/AxConfig.h"
#include "shell/AxApp.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <iostream>

using namespace loopconv;

namespace {

constexpr int kMargin = 12;
constexpr int kSettleMs = 800;

void Settle() {
    for (int i = 0; i < kSettleMs / 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// A plain grey desk behind the windows, so rounded corners show against something calm.
QWidget* ShowBackdrop() {
    auto* desk = new QWidget(nullptr, Qt::FramelessWindowHint);
    desk->setAutoFillBackground(true);
    QPalette colours = desk->palette();
    colours.setColor(QPalette::Window, QColor(0xd9, 0xdd, 0xe4));
    desk->setPalette(colours);
    desk->setGeometry(QGuiApplication::primaryScreen()->geometry());
    desk->show();
    return desk;
}

// The X server counts device pixels; Qt's geometry is in units of devicePixelRatio pixels.
QRect DevicePixels(const QRect& r, qreal ratio) {
    return {qRound(r.x() * ratio), qRound(r.y() * ratio), qRound(r.width() * ratio),
            qRound(r.height() * ratio)};
}

bool CaptureAround(const QWidget* window, const QString& outFile) {
    const QRect logical = window->frameGeometry().adjusted(-kMargin, -kMargin, kMargin, kMargin) &
                          QGuiApplication::primaryScreen()->geometry();
    const QRect area = DevicePixels(logical, window->devicePixelRatioF());
    const QString crop = QStringLiteral("%1x%2+%3+%4")
                             .arg(area.width())
                             .arg(area.height())
                             .arg(area.x())
                             .arg(area.y());
    return QProcess::execute(QStringLiteral("import"),
                             {"-window", "root", "-crop", crop, "+repage", outFile}) == 0;
}

const TShotState* FindState(const QString& name) {
    for (const TShotState& state : ShotStates())
        if (name == QLatin1String(state.Name))
            return &state;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.value(0) == "--list") {
        for (const TShotState& state : ShotStates())
            std::cout << state.Name << '\n';
        return 0;
    }
    const TShotState* state = FindState(args.value(0));
    if (!state || args.size() != 2) {
        std::cerr << "usage: loopcast_shots --list | STATE OUT.png\n";
        return 2;
    }
    TApp app({});
    SetApp(&app);
    app.Startup();
    Config();
    int exitCode = 1;
    {
        QTemporaryDir fixtures;
        ShowBackdrop();
        TMainForm form;
        form.move(40, 40);
        form.show();
        Settle();
        TShotContext context{&form, fixtures.path() + '/'};
        QWidget* subject = state->Build(context);
        subject->raise();
        subject->activateWindow();
        Settle();
        exitCode = CaptureAround(subject, args[1]) ? 0 : 1;
    }
    SetApp(nullptr);
    return exitCode;
}
