/*
 * Checks how files reach the main window's task list: the pure filter and URL helpers, drag and
 * drop onto the list, and files handed over from outside the program. A file is added only when
 * its name passes the task file filter and it is not listed already, and the project's task
 * collection and the tree widget showing it must agree. The help menu's order and the addresses it
 * opens are checked here as well.
 */
#include "WindowTestEnv.h"

#include "mainwindow/FileDrop.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/TaskListView.h"

#include <QDesktopServices>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

using namespace loopconv;

namespace {

// Drags the files over `target` and drops them, as the window system would.
bool DropFiles(QWidget* target, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    const QPoint spot = target->rect().center();
    QDragEnterEvent enter(spot, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A target that refuses the drag enter never receives the drop, as with a real window system.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(spot, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

const QString kFilter = QString::fromLatin1(kTaskFileFilter);

} // namespace

TEST(MatchesFilter, ByExtensionAsASubstringOfThePatternLists) {
    // A filter is a description followed by '|'-separated pattern lists; the cases show that only
    // the pattern part after a '|' is searched, without regard to case, for the file's extension,
    // and that a filter with no pattern lists accepts everything.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"/a/b.gif", kTaskFileFilter, true},
        {"/a/B.GIF", kTaskFileFilter, true},
        {"/a/b.JpEg", kTaskFileFilter, true},
        {"/a/b.txt", kTaskFileFilter, false},
        {"/a/b.jp", kTaskFileFilter, true},   // a plain substring test
        {"/a/folder", kTaskFileFilter, true}, // "*" is in every list
        {"/a.d/file", kTaskFileFilter, true},
        {"/a/b.txt", "Text|*.txt", true},
        {"/a/b.doc", "All|*.*", true},
        {"/a/b.doc", "Nothing|", true},           // an empty pattern list
        {"/a/b.doc", "Only a description", true}, // no pattern lists
        {"/a/b.doc", "", true},
        {"/a/b.doc", "Pictures *.doc|*.png", false}, // descriptions do not count
    };
    for (const auto& [file, filter, matches] : cases)
        EXPECT_EQ(MatchesFilter(file, QString::fromLatin1(filter)), matches)
            << file << " / " << filter;
}

TEST(DroppedFiles, LongPathsArriveCutTo255Characters) {
    // The path is 309 characters long: five for the folder, 300 for the name and four for the
    // extension, so the cut also removes the extension.
    const QString longName = "/tmp/" + QString(300, 'x') + ".gif";
    const QStringList names = DroppedFileNames({QUrl::fromLocalFile(longName)}, kFilter);
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0].size(), kMaxDroppedPath);
    EXPECT_EQ(names[0], longName.left(kMaxDroppedPath));
    // A URL that is not a local file yields no name at all.
    EXPECT_TRUE(DroppedFileNames({QUrl("https://example.org/a.gif")}, kFilter).isEmpty());
}

TEST(DroppedFiles, OnlyFilesThatPassTheFilterReachTheTaskList) {
    TWindowTestEnv env;
    TMainForm form;
    form.show();
    const std::string text = env.Data.File("notes.txt");
    testing_support::WriteBytes(text, {'h', 'i'});
    const std::string gif = env.Gif("LOOP.GIF");
    QTreeWidget* list = form.TaskList()->List();
    // The drop is accepted as a whole even though one of its two files is filtered out.
    EXPECT_TRUE(
        DropFiles(list->viewport(), {QString::fromStdString(text), QString::fromStdString(gif)}));
    ASSERT_EQ(form.Project().Tasks.Count(), 1);
    EXPECT_EQ(form.Project().Tasks.Items(0)->SrcFile, gif);
    EXPECT_EQ(list->topLevelItemCount(), 1);
    // Column 1 of the list holds the file's name, not its full path.
    EXPECT_EQ(list->topLevelItem(0)->text(1), "LOOP.GIF");
}

TEST(DroppedFiles, TheListIsTheOnlyDropTarget) {
    TWindowTestEnv env;
    TMainForm form;
    form.show();
    const QString gif = QString::fromStdString(env.Gif("a.gif"));
    // Each of these panels refuses the drag enter, so nothing is added.
    for (const char* name : {"pnlPreview", "pnlOutput", "pnlRight"})
        EXPECT_FALSE(DropFiles(form.findChild<QWidget*>(name), {gif})) << name;
    EXPECT_EQ(form.Project().Tasks.Count(), 0);
}

TEST(FilesFromOutside, AddedLikeDroppedFilesOnce) {
    TWindowTestEnv env;
    TMainForm form;
    const QString gif = QString::fromStdString(env.Gif("b.gif"));
    // Duplicates inside one call count too: two copies of b.gif give one task, and c.txt is
    // dropped by the filter.
    form.AddFilesFromOutside({gif, QString::fromStdString(env.Data.File("c.txt")), gif});
    EXPECT_EQ(form.Project().Tasks.Count(), 1);
    form.AddFilesFromOutside({gif});
    EXPECT_EQ(form.Project().Tasks.Count(), 1) << "a file already listed is skipped";
}

TEST(MainWindow, AConfigurationThatCannotBeSavedDoesNotEndTheProgramAtClose) {
    TWindowTestEnv env; // its user data folder was never created
    const std::string configFile = env.App->GetUserDataFolder() + "ConfigSet.axset";
    {
        TMainForm form;
        form.show();
        // close() still returns true although the configuration cannot be written.
        EXPECT_TRUE(form.close());
    }
    EXPECT_FALSE(std::filesystem::exists(configFile));
}

TEST(HelpMenu, EntriesInOrderAndTheWebPagesOpenInFull) {
    TWindowTestEnv env;
    TMainForm form;
    auto* menu = form.findChild<QMenu*>("pmHelp");
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    // Separators have no text, so they are recorded as '-' to keep their place in the order.
    for (const QAction* action : menu->actions())
        captions << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(captions, QStringList({"Help Content", "Support Center", "-", "Locate log file",
                                     "Options...", "About..."}));
    TUrlRecorder catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    QDesktopServices::setUrlHandler("file", &catcher, "Open");
    // Actions are triggered in menu order, which fixes the order of the recorded addresses checked
    // below.
    for (QAction* action : menu->actions())
        if (action->objectName() == "pmiHelp" || action->objectName() == "pmiSupport" ||
            action->objectName() == "Locatelogfile1")
            action->trigger();
    // Both handlers are process-wide and are removed before the checks, so a failed assertion
    // cannot leave them in place.
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.Opened.size(), 3);
    EXPECT_EQ(catcher.Opened[0].toString().toStdString(), env.App->GetGuideUrl());
    EXPECT_EQ(catcher.Opened[1].toString().toStdString(), env.App->GetSupportUrl());
    EXPECT_EQ(catcher.Opened[2].toLocalFile().toStdString(), env.App->GetUserDataFolder());
}
