// Timings of the task list and the preview player on real files, for scripts/bench-preview:
//   loopcast_preview_bench add N FILE   adds N links to FILE to the list
//   loopcast_preview_bench step FILE    pauses, then Next through every frame and Prior back
//   loopcast_preview_bench play FILE    plays one pass and compares frame times to the delays
// Each prints one line of figures and the peak memory of the process. Runs on Qt's offscreen
// platform; HOME should point at a scratch folder.
#include "mainwindow/MainFrm.h"
#include "mainwindow/PreviewGif.h"
#include "mainwindow/PreviewPicture.h"
#include "mainwindow/PreviewPlayer.h"
#include "mainwindow/TaskListView.h"
#include "project/AxConfig.h"
#include "shell/AxApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <sys/resource.h>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace loopconv;

namespace {

struct TStats {
    double Median = 0;
    double Max = 0;
    double Total = 0;
};

TStats StatsOf(std::vector<double> ms) {
    TStats stats;
    if (ms.empty())
        return stats;
    for (double value : ms)
        stats.Total += value;
    std::sort(ms.begin(), ms.end());
    stats.Median = ms[ms.size() / 2];
    stats.Max = ms.back();
    return stats;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Ms(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Adding: the longest a single file holds the window (the list repaints after each row).
int BenchAdd(TMainForm& form, int count, const QString& file) {
    QTemporaryDir links;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << links.filePath(QStringLiteral("copy%1.gif").arg(i));
        QFile::link(file, names.back());
    }
    std::vector<double> perFile;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer row;
    row.start();
    QObject::connect(form.TaskList()->List()->model(), &QAbstractItemModel::rowsInserted, [&] {
        perFile.push_back(Ms(row));
        row.restart();
    });
    // The event loop's longest stall: the largest gap between ticks of a 5 ms timer.
    QTimer ticker;
    QElapsedTimer sinceTick;
    double longestStall = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, Ms(sinceTick));
        sinceTick.restart();
    });
    ticker.start(5);
    sinceTick.start();
    form.TaskList()->AddFiles(names);
    longestStall = std::max(longestStall, Ms(sinceTick));
    const double total = Ms(clock);
    const TStats stats = StatsOf(perFile);
    std::printf("add: %d files in %.1f ms; per file median %.2f ms, max %.2f ms; event loop "
                "stalled at most %.1f ms; peak %ld kB\n",
                static_cast<int>(perFile.size()), total, stats.Median, stats.Max, longestStall,
                PeakKilobytes());
    return perFile.size() == static_cast<size_t>(count) ? 0 : 1;
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One step, from the button's handler to the picture painted: wall-clock and CPU time of the
// main thread (the steadier figure on a shared machine).
struct TStepTime {
    double Wall;
    double Cpu;
};

TStepTime TimedStep(TPreviewPlayer* player, TPreviewPicture* picture, bool next) {
    QElapsedTimer clock;
    clock.start();
    const double cpu = ThreadCpuMs();
    if (next)
        player->btnNextFrameClick();
    else
        player->btnPriorFrameClick();
    picture->repaint();
    return {Ms(clock), ThreadCpuMs() - cpu};
}

int BenchStep(TMainForm& form, const QString& file) {
    form.TaskList()->AddFiles({file});
    auto* player = form.findChild<TPreviewPlayer*>("pnlRight");
    auto* picture = form.findChild<TPreviewPicture*>("imgPreview");
    player->btnPauseClick();
    std::vector<double> forward, forwardCpu, back, backCpu;
    for (int i = 1; i < player->PreviewFrameCount(); ++i) {
        const TStepTime step = TimedStep(player, picture, true);
        forward.push_back(step.Wall);
        forwardCpu.push_back(step.Cpu);
    }
    for (int i = 1; i < player->PreviewFrameCount(); ++i) {
        const TStepTime step = TimedStep(player, picture, false);
        back.push_back(step.Wall);
        backCpu.push_back(step.Cpu);
    }
    const TStats f = StatsOf(forward), fc = StatsOf(forwardCpu);
    const TStats b = StatsOf(back), bc = StatsOf(backCpu);
    std::printf("step: %d frames %dx%d shown at %dx%d; next median %.2f ms (cpu %.2f), max %.2f "
                "ms (cpu %.2f); prior median %.2f ms (cpu %.2f), max %.2f ms (cpu %.2f); "
                "peak %ld kB\n",
                player->PreviewFrameCount(), picture->Picture()->Width(),
                picture->Picture()->Height(), picture->width(), picture->height(), f.Median,
                fc.Median, f.Max, fc.Max, b.Median, bc.Median, b.Max, bc.Max, PeakKilobytes());
    return 0;
}

// Playing: when each frame is shown against the ideal timeline of the delays (measured from
// the first frame shown), and the length of the whole pass against the sum of the delays.
int BenchPlay(TMainForm& form, const QString& file) {
    Config().SetPreviewLoop(false);
    auto* gif = form.findChild<TPreviewGif*>();
    QElapsedTimer clock;
    std::vector<double> shownAt;
    QObject::connect(gif, &TPreviewGif::Paint, [&](int) {
        if (shownAt.empty())
            clock.start();
        shownAt.push_back(Ms(clock));
    });
    bool ended = false;
    QObject::connect(gif, &TPreviewGif::Loop, [&] { ended = true; });
    form.TaskList()->AddFiles({file});
    if (gif->FrameCount() == 0)
        return 1;
    while (!ended)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double pass = Ms(clock);
    double due = 0, earliest = 0, latest = 0;
    for (int i = 0; i < gif->FrameCount() && i < static_cast<int>(shownAt.size()); ++i) {
        earliest = std::min(earliest, shownAt[static_cast<size_t>(i)] - due);
        latest = std::max(latest, shownAt[static_cast<size_t>(i)] - due);
        due += gif->DelayMs(i);
    }
    std::printf("play: %d frames; pass %.1f ms for %.1f ms of delays; frames shown from %.2f to "
                "%.2f ms of their time; peak %ld kB\n",
                gif->FrameCount(), pass, due, earliest, latest, PeakKilobytes());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: loopcast_preview_bench add N FILE | step FILE | play FILE\n");
        return 2;
    }
    TApp app({});
    SetApp(&app);
    app.Startup();
    Config();
    int result = 2;
    {
        TMainForm form;
        form.show();
        QApplication::processEvents();
        if (args[0] == "add" && args.size() == 3)
            result = BenchAdd(form, args[1].toInt(), args[2]);
        else if (args[0] == "step")
            result = BenchStep(form, args[1]);
        else if (args[0] == "play")
            result = BenchPlay(form, args[1]);
    }
    SetApp(nullptr);
    return result;
}
