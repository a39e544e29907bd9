#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QUrl;
class QWidget;

namespace loopconv {

// The longest path a dropped name keeps; longer ones arrive cut and are then rejected or not
// found by the add operation.
inline constexpr int kMaxDroppedPath = 255;

// Whether the open dialog's filter ("description|patterns|description|patterns...") lets the
// file through: "*" + its extension as a substring of a pattern list, ignoring letter case; a
// list with "*.*" or an empty list lets everything through, and so does a filter with no
// pattern lists.
bool MatchesFilter(const QString& fileName, const QString& filter);

// The local files of a drop, in drop order, cut to kMaxDroppedPath characters, that pass the
// filter.
QStringList DroppedFileNames(const QList<QUrl>& urls, const QString& filter);

// Makes a view a drop target for files: names that pass the filter go to onAdd, in one call per
// drop; while `accepting` says no, drops are refused.
class TFileDropTarget : public QObject {
    Q_OBJECT
public:
    TFileDropTarget(QWidget* view, QString filter, std::function<bool()> accepting,
                    std::function<void(const QStringList&)> onAdd);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString FFilter;
    std::function<bool()> FAccepting;
    std::function<void(const QStringList&)> FOnAdd;
};

} // namespace loopconv
