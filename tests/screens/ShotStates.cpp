/*
 * Builds each screenshot state of the application's windows. A table pairs a PNG name with a
 * builder, which takes the shown main window and a fixture folder, fills the window with tasks or
 * opens a dialog, and returns the widget to capture. Builders make their own inputs in the fixture
 * folder from a sample GIF, a drawn PNG or a generated noise animation, so a shot reads nothing
 * else. Several builders reuse others: the format list, for example, first sets up the selected
 * task. Dialogs are created with the main window as parent and are shown before they are returned.
 */
#include "ShotStates.h"

#include "TestGif.h"
#include "dialogs/AboutFrm.h"
#include "dialogs/OverwriteFrm.h"
#include "dialogs/VOptionsFrm.h"
#include "dialogs/VOutputInfoFrm.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/PreviewPlayer.h"
#include "mainwindow/TaskListView.h"
#include "project/AxConfig.h"
#include "widgets/SknButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTreeWidget>

#include <random>

using namespace loopconv;

namespace {

// A few input files of different kinds, made here so the shot needs nothing outside.
QStringList MakeInputs(const QString& folder) {
    // Three copies of one sample GIF under different names, then the PNG, so the list gets four
    // tasks with the still image last.
    const QString sample = QStringLiteral(LOOPCAST_SOURCE_DIR "/app/resources/sample/sample.gif");
    QStringList files;
    for (const char* name : {"dancing-banner.gif", "loading-spinner.gif", "party-parrot.gif"}) {
        const QString file = folder + name;
        // QFile::copy does not overwrite, so a file already there under that name is kept as it
        // is.
        QFile::copy(sample, file);
        files << file;
    }
    QImage still(320, 240, QImage::Format_RGB32);
    still.fill(QColor(0x3a, 0x6e, 0xa5));
    // The temporary QPainter ends with this statement, so its drawing is finished before the image
    // is saved.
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

QWidget* PanelWithTask(TShotContext& context) {
    context.MainForm->AddFilesFromOutside(MakeInputs(context.FixtureFolder));
    QTreeWidget* list = context.MainForm->TaskList()->List();
    // Index 1 picks the second task, so the selection is not simply the first row.
    list->setCurrentItem(list->topLevelItem(1));
    return context.MainForm;
}

QWidget* PanelFormatList(TShotContext& context) {
    PanelWithTask(context);
    auto* formats = context.MainForm->findChild<QComboBox*>("cbVF");
    // The returned widget is the popup's own window, so the capture holds the open list rather
    // than the main window.
    formats->showPopup();
    return formats->view()->window();
}

// An animation that keeps the encoder busy for several seconds: every pixel changes every
// frame.
QString MakeBusyGif(const QString& folder) {
    // 400 frames of 360 × 270 random indices make 38,880,000 pixels, with every pixel changing
    // every frame, which keeps the encoder working long enough for the run to be caught midway.
    testing_support::TTestGif gif{360, 270, {}, 0, {}};
    for (uint32_t i = 0; i < 256; ++i)
        gif.GlobalPalette.push_back((i * 0x010203u) & 0xFFFFFFu);
    // A fixed seed gives the same frames on every run, so the shot is repeatable.
    std::mt19937 noise(7);
    for (int f = 0; f < 400; ++f) {
        testing_support::TTestFrame frame = testing_support::SolidFrame(0, 0, 360, 270, 0, 4);
        for (uint8_t& index : frame.Indices)
            index = static_cast<uint8_t>(noise());
        gif.Frames.push_back(std::move(frame));
    }
    const QString file = folder + "fireworks-night.gif";
    testing_support::WriteTestGif(file.toStdString(), gif);
    return file;
}

QWidget* RunInProgress(TShotContext& context) {
    // The driver installs no message box hook: should the run end before the picture is
    // taken, its question goes to standard error instead of waiting for a user.
    Config().SetDefVideoFormat(TVideoFormat::vfMP4);
    const QStringList samples = MakeInputs(context.FixtureFolder);
    context.MainForm->AddFilesFromOutside(
        {samples[0], MakeBusyGif(context.FixtureFolder), samples[1]});
    context.MainForm->findChild<TsknButton*>("btnConvert")->click();
    // Caught while the second task runs, with its own percentage under way.
    const auto* counter = context.MainForm->findChild<QLabel*>("lblProgress");
    const QTreeWidgetItem* second = context.MainForm->TaskList()->List()->topLevelItem(1);
    QElapsedTimer clock;
    clock.start();
    // Events are pumped in 20 ms slices so the run and its labels move on; after 30 s the window
    // is returned in whatever state it reached. Example: with the counter at "2 / 3" and the
    // second row's column 3 at "15%", removing '%' gives 15, which is at least 12 and ends the
    // wait.
    while (clock.elapsed() < 30000 &&
           !(counter->text() == "2 / 3" && second->text(3).remove('%').toInt() >= 12))
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return context.MainForm;
}

QWidget* OverwritePrompt(TShotContext& context) {
    auto* prompt = new TOverwriteForm(context.MainForm);
    // The path is set before show(), so the form is laid out with the long text already in place.
    prompt->SetFileName(QStringLiteral("/home/robin/Videos/Loopcast output/2026 holiday "
                                       "collection/party-parrot-celebration-final.mp4"));
    prompt->show();
    return prompt;
}

// The first task's animation paused on a later frame.
QWidget* MainPreviewPaused(TShotContext& context) {
    context.MainForm->AddFilesFromOutside(MakeInputs(context.FixtureFolder));
    auto* player = context.MainForm->findChild<TPreviewPlayer*>("pnlRight");
    // Pausing first makes each next-frame step move a single frame, so the preview stops five
    // frames past where it paused.
    player->btnPauseClick();
    for (int i = 0; i < 5; ++i)
        player->btnNextFrameClick();
    return context.MainForm;
}

QWidget* AboutBox(TShotContext& context) {
    auto* about = new TAboutForm(context.MainForm);
    // Centred before show(), so it first appears at its final place.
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
    // The task and project are changed before the form is built, so the form starts from these
    // values.
    task.MusicFile = (context.FixtureFolder + "soundtrack.mp3").toStdString();
    task.LoopMode = kLoopToDuration;
    task.Duration = 90500000;
    project.UseLogo = true;
    project.LogoFile = (context.FixtureFolder + "logo.png").toStdString();
    project.LogoMarginX = 8;
    project.LogoMarginY = 8;
    auto* form = new TVOutputInfoForm(project, task, context.MainForm);
    // Tabs 0 to 4 follow the order of the output-video to output-loop entries in ShotStates.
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
    // A function-local static: the table is built on the first call, and later calls return the
    // same vector in the order listed here.
    static const std::vector<TShotState> states{
        {"main-empty", MainEmpty},
        {"main-tasks", MainWithTasks},
        {"main-preview-paused", MainPreviewPaused},
        {"about", AboutBox},
        {"panel-task", PanelWithTask},
        {"panel-formats", PanelFormatList},
        {"run-progress", RunInProgress},
        {"overwrite-prompt", OverwritePrompt},
        {"output-video", [](TShotContext& c) { return OutputInfoTab(c, 0); }},
        {"output-audio", [](TShotContext& c) { return OutputInfoTab(c, 1); }},
        {"output-image", [](TShotContext& c) { return OutputInfoTab(c, 2); }},
        {"output-logo", [](TShotContext& c) { return OutputInfoTab(c, 3); }},
        {"output-loop", [](TShotContext& c) { return OutputInfoTab(c, 4); }},
        {"options", Options},
    };
    return states;
}
