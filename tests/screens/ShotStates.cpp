#include "ShotStates.h"

#include "dialogs/AboutFrm.h"
#include "dialogs/VOptionsFrm.h"
#include "dialogs/VOutputInfoFrm.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/PreviewPlayer.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTabWidget>

using namespace loopconv;

namespace {

// A few input files of different kinds, made here so the shot needs nothing outside.
QStringList MakeInputs(const QString& folder) {
    const QString sample = QStringLiteral(LOOPCAST_SOURCE_DIR "/app/resources/sample/sample.gif");
    QStringList files;
    for (const char* name : {"dancing-banner.gif", "loading-spinner.gif", "party-parrot.gif"}) {
        const QString file = folder + name;
        QFile::copy(sample, file);
        files << file;
    }
    QImage still(320, 240, QImage::Format_RGB32);
    still.fill(QColor(0x3a, 0x6e, 0xa5));
    QPainter(&still).fillRect(40, 40, 120, 80, QColor(0xf2, 0xb1, 0x34));
    const QString png = folder + "title-card.png";
    still.save(png);
    files << png;
    return files;
}

QWidget* MainEmpty(TShotContext& context) {
    return context.MainForm;
}

QWidget* MainWithTasks(TShotContext& context) {
    context.MainForm->AddFilesFromOutside(MakeInputs(context.FixtureFolder));
    return context.MainForm;
}

// The first task's animation paused on a later frame.
QWidget* MainPreviewPaused(TShotContext& context) {
    context.MainForm->AddFilesFromOutside(MakeInputs(context.FixtureFolder));
    auto* player = context.MainForm->findChild<TPreviewPlayer*>("pnlRight");
    player->btnPauseClick();
    for (int i = 0; i < 5; ++i)
        player->btnNextFrameClick();
    return context.MainForm;
}

QWidget* AboutBox(TShotContext& context) {
    auto* about = new TAboutForm(context.MainForm);
    about->CentreOnOwner();
    about->show();
    return about;
}

// The output settings of the first task on one tab, with music, a logo and a loop set so
// that every group shows its controls enabled.
QWidget* OutputInfoTab(TShotContext& context, int tab) {
    MainWithTasks(context);
    TAxProj& project = context.MainForm->Project();
    TAxTask& task = *project.Tasks.Items(0);
    task.MusicFile = (context.FixtureFolder + "soundtrack.mp3").toStdString();
    task.LoopMode = kLoopToDuration;
    task.Duration = 90500000;
    project.UseLogo = true;
    project.LogoFile = (context.FixtureFolder + "logo.png").toStdString();
    project.LogoMarginX = 8;
    project.LogoMarginY = 8;
    auto* form = new TVOutputInfoForm(project, task, context.MainForm);
    form->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(tab);
    form->show();
    return form;
}

QWidget* Options(TShotContext& context) {
    auto* options = new TVOptionsForm(context.MainForm);
    options->show();
    return options;
}

} // namespace

const std::vector<TShotState>& ShotStates() {
    static const std::vector<TShotState> states{
        {"main-empty", MainEmpty},
        {"main-tasks", MainWithTasks},
        {"main-preview-paused", MainPreviewPaused},
        {"about", AboutBox},
        {"output-video", [](TShotContext& c) { return OutputInfoTab(c, 0); }},
        {"output-audio", [](TShotContext& c) { return OutputInfoTab(c, 1); }},
        {"output-image", [](TShotContext& c) { return OutputInfoTab(c, 2); }},
        {"output-logo", [](TShotContext& c) { return OutputInfoTab(c, 3); }},
        {"output-loop", [](TShotContext& c) { return OutputInfoTab(c, 4); }},
        {"options", Options},
    };
    return states;
}
