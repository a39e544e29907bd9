/*
 * Routes every file, folder and colour request through one function-local TPickers, created on
 * first use with the Qt dialogs. SetPickers writes into that same object, so every later Pick
 * call, from any widget, uses the replacements.
 */
#include "widgets/Pickers.h"

#include <QColorDialog>
#include <QFileDialog>

namespace loopconv {

namespace {

QString SystemOpenFile(QWidget* owner, const QString& caption, const QString& start,
                       const QString& filter) {
    return QFileDialog::getOpenFileName(owner, caption, start, filter);
}

QString SystemSelectFolder(QWidget* owner, const QString& caption, const QString& start) {
    return QFileDialog::getExistingDirectory(owner, caption, start);
}

QColor SystemPickColour(QWidget* owner, const QColor& start) {
    return QColorDialog::getColor(start, owner);
}

TPickers& Current() {
    // Initialised on first call. No member is left empty, because SetPickers fills any null one
    // with the system function, so the Pick functions call through without checking.
    static TPickers pickers{SystemOpenFile, SystemSelectFolder, SystemPickColour};
    return pickers;
}

} // namespace

QString PickOpenFile(QWidget* owner, const QString& caption, const QString& start,
                     const QString& filter) {
    return Current().OpenFile(owner, caption, start, filter);
}

QString PickFolder(QWidget* owner, const QString& caption, const QString& start) {
    return Current().SelectFolder(owner, caption, start);
}

QColor PickColour(QWidget* owner, const QColor& start) {
    return Current().PickColour(owner, start);
}

TPickers SetPickers(TPickers pickers) {
    // Copied before the overwrite, so passing it back to SetPickers restores exactly the pickers
    // that were in use.
    TPickers previous = Current();
    Current().OpenFile = pickers.OpenFile ? pickers.OpenFile : SystemOpenFile;
    Current().SelectFolder = pickers.SelectFolder ? pickers.SelectFolder : SystemSelectFolder;
    Current().PickColour = pickers.PickColour ? pickers.PickColour : SystemPickColour;
    return previous;
}

} // namespace loopconv
