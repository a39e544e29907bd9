/*
 * Keeps controls at fixed distances to chosen edges of their parent while the parent resizes. Each
 * parent with anchored controls gets one keeper object as its QObject child, found again by its
 * object name. The keeper watches the parent's resize events through an event filter and moves or
 * stretches each registered control. Distances are taken when a control is registered or
 * recaptured. FAppliedSize holds the parent size last applied or captured, which lets ApplyPending
 * and Settle tell whether the parent changed since.
 */
#include "widgets/Anchors.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace loopconv {

namespace {

struct TAnchored {
    // A guarded pointer: a control deleted later becomes null and is skipped, though its entry
    // stays.
    QPointer<QWidget> Control;
    int Anchors;
    QMargins Distances; // to the parent's left, top, right and bottom edges
};

// Lives as a child of the parent and re-places its anchored controls on every resize.
class TAnchorKeeper : public QObject {
public:
    explicit TAnchorKeeper(QWidget* parent) : QObject(parent), FParent(parent) {
        setObjectName(QStringLiteral("qt_loopcast_anchor_keeper"));
        parent->installEventFilter(this);
    }

    // Registering a control again replaces its anchors and retakes its distances instead of adding
    // a second entry.
    void Set(QWidget* control, int anchors) {
        for (TAnchored& entry : FControls)
            if (entry.Control == control) {
                entry.Anchors = anchors;
                entry.Distances = DistancesOf(control);
                return;
            }
        FControls.push_back({control, anchors, DistancesOf(control)});
        // The distances just taken belong to this parent size, so it counts as applied.
        FAppliedSize = FParent->size();
    }

    int Get(const QWidget* control) const {
        for (const TAnchored& entry : FControls)
            if (entry.Control == control)
                return entry.Anchors;
        // Unregistered controls report top-left, the anchoring that never moves them.
        return akTopLeft;
    }

    void Recapture() {
        for (TAnchored& entry : FControls)
            if (entry.Control)
                entry.Distances = DistancesOf(entry.Control);
        FAppliedSize = FParent->size();
    }

    // A hidden widget gets its resize event only when shown; apply what it would do now.
    void ApplyPending() {
        if (FParent->size() != FAppliedSize)
            Apply();
    }

    void Settle() {
        // When the size has changed, the controls are placed for it; when it has not, wherever
        // code moved them meanwhile becomes their new distances.
        if (FParent->size() != FAppliedSize)
            Apply();
        else
            Recapture();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == FParent && event->type() == QEvent::Resize)
            Apply();
        // Never consumes the event, so the parent still handles its own resize.
        return false;
    }

private:
    QMargins DistancesOf(const QWidget* control) const {
        const QRect r = control->geometry();
        // Example: a parent of 400x300 with a control at (10,20) sized 100x30 gives distances 10,
        // 20, 290, 250.
        return {r.left(), r.top(), FParent->width() - r.x() - r.width(),
                FParent->height() - r.y() - r.height()};
    }

    void Apply() {
        for (const TAnchored& entry : FControls)
            if (entry.Control)
                entry.Control->setGeometry(Placed(entry));
        FAppliedSize = FParent->size();
    }

    QRect Placed(const TAnchored& entry) const {
        QRect r = entry.Control->geometry();
        const QMargins& d = entry.Distances;
        // Continuing the example with the parent widened to 500: left and right anchors make the
        // width 500-10-290 = 200 with the left edge unchanged, and right alone moves the left edge
        // to 500-290-100 = 110. Top-left alone changes nothing. Stretched sizes never go below 0.
        if ((entry.Anchors & akLeft) && (entry.Anchors & akRight))
            r.setWidth(std::max(0, FParent->width() - d.left() - d.right()));
        else if (entry.Anchors & akRight)
            r.moveLeft(FParent->width() - d.right() - r.width());
        if ((entry.Anchors & akTop) && (entry.Anchors & akBottom))
            r.setHeight(std::max(0, FParent->height() - d.top() - d.bottom()));
        else if (entry.Anchors & akBottom)
            r.moveTop(FParent->height() - d.bottom() - r.height());
        return r;
    }

    QWidget* FParent;
    QSize FAppliedSize;
    std::vector<TAnchored> FControls;
};

TAnchorKeeper* KeeperOf(const QWidget* parent) {
    // Found by name: the keeper has no meta-object of its own to cast by.
    return static_cast<TAnchorKeeper*>(parent->findChild<QObject*>(
        QStringLiteral("qt_loopcast_anchor_keeper"), Qt::FindDirectChildrenOnly));
}

} // namespace

void SetAnchors(QWidget* control, int anchors) {
    QWidget* parent = control->parentWidget();
    // A control without a parent widget is not anchored.
    if (!parent)
        return;
    TAnchorKeeper* keeper = KeeperOf(parent);
    if (!keeper)
        keeper = new TAnchorKeeper(parent);
    keeper->Set(control, anchors);
}

int AnchorsOf(const QWidget* control) {
    const QWidget* parent = control->parentWidget();
    const TAnchorKeeper* keeper = parent ? KeeperOf(parent) : nullptr;
    return keeper ? keeper->Get(control) : akTopLeft;
}

namespace {

template <typename TAction> void ForEachKeeper(QWidget* container, TAction action) {
    if (TAnchorKeeper* keeper = KeeperOf(container))
        action(*keeper);
    // findChildren searches all descendants, so keepers of nested panels at any depth are reached,
    // after the container's own.
    for (QWidget* child : container->findChildren<QWidget*>())
        if (TAnchorKeeper* keeper = KeeperOf(child))
            action(*keeper);
}

} // namespace

void RecaptureAnchors(QWidget* container) {
    ForEachKeeper(container, [](TAnchorKeeper& keeper) { keeper.Recapture(); });
}

void ApplyPendingAnchors(QWidget* container) {
    ForEachKeeper(container, [](TAnchorKeeper& keeper) { keeper.ApplyPending(); });
}

void SettleAnchors(QWidget* container) {
    ForEachKeeper(container, [](TAnchorKeeper& keeper) { keeper.Settle(); });
}

} // namespace loopconv
