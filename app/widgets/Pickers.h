#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

namespace loopconv {

// The system's file, folder and colour pickers behind one replaceable hook, so that widget
// tests answer them without a native dialog. An empty result means the user cancelled.
struct TPickers {
    // filter in Qt's form: "Audio File (*.mp3 *.wav);;All (*)".
    std::function<QString(QWidget* owner, const QString& caption, const QString& start,
                          const QString& filter)>
        OpenFile;
    std::function<QString(QWidget* owner, const QString& caption, const QString& start)>
        SelectFolder;
    // An invalid colour means cancelled.
    std::function<QColor(QWidget* owner, const QColor& start)> PickColour;
};

QString PickOpenFile(QWidget* owner, const QString& caption, const QString& start,
                     const QString& filter);
QString PickFolder(QWidget* owner, const QString& caption, const QString& start);
QColor PickColour(QWidget* owner, const QColor& start);

// Replaces the pickers (a missing function keeps the system's) and returns the ones in use
// before; SetPickers({}) brings back the system's.
TPickers SetPickers(TPickers pickers);

} // namespace loopconv
