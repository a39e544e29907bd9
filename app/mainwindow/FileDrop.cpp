/*
 * Decides whether a file name passes an open-dialog filter string and turns a view into a drop
 * target for local files. The constructor installs this object as an event filter on the view, or
 * on a scroll area's viewport. The filter answers drag enter and move by whether the data carries
 * URLs and the `accepting` callback agrees. On a drop it builds the name list with
 * DroppedFileNames, which shortens each local path and tests it with MatchesFilter, and hands any
 * survivors to onAdd in a single call.
 */
#include "mainwindow/FileDrop.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace loopconv {

namespace {

// "*" + the extension with its dot; "*" for a name without one.
QString PatternKey(const QString& fileName) {
    // Only the file name is used, so a dot in a folder name does not count; "C:/v/Clip.MP4" gives
    // ".MP4" after the last dot and the key "*.MP4", while "/a.b/clip" gives "*".
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return QLatin1Char('*') + (dot >= 0 ? name.mid(dot) : QString());
}

} // namespace

bool MatchesFilter(const QString& fileName, const QString& filter) {
    // Parts alternate between description and patterns, so the odd indexes hold the pattern lists;
    // "Video|*.mp4;*.avi|All|*.*" yields "*.mp4;*.avi" and "*.*".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList patternLists;
    for (qsizetype i = 1; i < parts.size(); i += 2)
        patternLists << parts[i];
    // A filter without '|' splits into a single description part, so no pattern list restricts
    // anything.
    if (patternLists.isEmpty())
        return true;
    const QString key = PatternKey(fileName);
    for (const QString& patterns : patternLists)
        if (patterns.isEmpty() || patterns.contains(key, Qt::CaseInsensitive) ||
            patterns.contains(QLatin1String("*.*")))
            return true;
    return false;
}

QStringList DroppedFileNames(const QList<QUrl>& urls, const QString& filter) {
    QStringList names;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        // The name is cut before it is matched, so the extension key comes from the shortened
        // path.
        const QString name = url.toLocalFile().left(kMaxDroppedPath);
        if (MatchesFilter(name, filter))
            names << name;
    }
    return names;
}

TFileDropTarget::TFileDropTarget(QWidget* view, QString filter, std::function<bool()> accepting,
                                 std::function<void(const QStringList&)> onAdd)
    : QObject(view), FFilter(std::move(filter)), FAccepting(std::move(accepting)),
      FOnAdd(std::move(onAdd)) {
    // A scroll area gets its drag events through its viewport.
    QWidget* receiver = view;
    // qobject_cast gives null for any other widget type, which leaves the view itself as the
    // receiver.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(view))
        receiver = area->viewport();
    view->setAcceptDrops(true);
    receiver->setAcceptDrops(true);
    receiver->installEventFilter(this);
}

bool TFileDropTarget::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData()->hasUrls() && FAccepting())
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Returning true consumes the event, so the receiver's own drag handling never runs.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasUrls() || !FAccepting()) {
            drop->ignore();
            return true;
        }
        // The drop is accepted even when no name passes the filter; onAdd is then simply not
        // called.
        drop->acceptProposedAction();
        const QStringList names = DroppedFileNames(drop->mimeData()->urls(), FFilter);
        if (!names.isEmpty())
            FOnAdd(names);
        return true;
    }
    default:
        // Every other event type goes on to the receiver unchanged.
        return false;
    }
}

} // namespace loopconv
