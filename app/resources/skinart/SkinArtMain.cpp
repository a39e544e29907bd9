// Paints the program's artwork into PNG files at build time:
//   loopcast_skinart SKIN_FOLDER FORMAT_ICON_FOLDER
// The skin folder gets the window frames, buttons, banner and program icon; the format icon
// folder the icons of the video format list. Exit status 1 when a file could not be written.
#include "SkinArt.h"

#include <QGuiApplication>

#include <iostream>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        std::cerr << "usage: loopcast_skinart SKIN_FOLDER FORMAT_ICON_FOLDER\n";
        return 2;
    }
    TArtWriter skin(args[1]);
    TArtWriter formats(args[2]);
    WriteFrameArt(skin);
    WriteButtonArt(skin);
    WriteBannerArt(skin);
    WriteIconArt(skin, formats);
    return skin.Ok() && formats.Ok() ? 0 : 1;
}
