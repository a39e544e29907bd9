// Times one conversion with and without the logo overlay: `loopcast_logo_bench IN.gif OUT
// [LOGO.png]` converts IN.gif (format by OUT's extension) as the desktop program does, draws
// LOGO.png at the bottom right of every frame when given, and prints the wall time and the
// time spent drawing, in seconds. `loopcast_logo_bench --write-logo LOGO.png` writes a
// 200 x 80 half-transparent logo. Run by scripts/bench-logo.
#include "loopconv/ConvertThreadV.h"
#include "loopconv/FileUtils.h"
#include "loopconv/OfferedFormats.h"
#include "mainwindow/LogoOverlay.h"
#include "project/AxProj.h"
#include "project/TaskHelpers.h"

#include <QImage>
#include <QPainter>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>

using namespace loopconv;
using Clock = std::chrono::steady_clock;

namespace {

class TSilentTarget : public TNotifyTarget {
public:
    void PostEngineMessage(const TEngineMessage& message) override {
        if (message.Msg == kMsgError)
            std::cerr << "loopcast_logo_bench: " << message.Text << std::endl;
    }
};

} // namespace

int WriteLogo(const char* file) {
    QImage logo(200, 80, QImage::Format_ARGB32);
    logo.fill(QColor(255, 255, 255, 140));
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xe0, 0x7a, 0x1f, 220));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(10, 10, 60, 60);
    painter.fillRect(80, 30, 110, 20, QColor(0x10, 0x31, 0x68, 200));
    painter.end();
    return logo.save(QString::fromLocal8Bit(file)) ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--write-logo")
        return WriteLogo(argv[2]);
    if (argc < 3) {
        std::cerr << "usage: loopcast_logo_bench IN.gif OUT.mp4 [LOGO.png]\n";
        return 2;
    }
    const std::string output = argv[2];
    TAxProj project;
    TAxTask& task = project.AddTask(argv[1]);
    task.Title = FileNameWithoutExt(output);
    SetVideoFormat(task, FormatFromExtension(ExtractFileExt(output)), task.VideoQuality, true);
    UpdateOutputValues(task);
    project.OutputDir = ExtractFilePath(output);
    project.UseInputDir = false;

    std::atomic<int64_t> drawingNs{0};
    TCustomDrawGIFProc overlay;
    if (argc > 3) {
        auto logo = std::make_shared<const TLogoOverlay>(TLogoSettings{argv[3], 3, 10, 10});
        overlay = [logo, &drawingNs](TFrameSurface& surface, int W, int H, int Frame, int Count) {
            const Clock::time_point start = Clock::now();
            logo->DrawOverlay(surface, W, H, Frame, Count);
            drawingNs +=
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        };
    }
    const Clock::time_point start = Clock::now();
    project.Convert(std::make_shared<TSilentTarget>(), false, nullptr, overlay);
    project.Worker()->WaitFor();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.3f %.4f\n", seconds, drawingNs.load() / 1e9);
    return project.Worker()->ErrorText().empty() ? 0 : 1;
}
