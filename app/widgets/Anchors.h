#pragma once

#include <QFlags>

class QWidget;

namespace loopconv {

// Which edges of its parent a control keeps its distance to when the parent is resized. A
// control anchored to both opposite edges stretches; to neither, it stays where it is.
enum TAnchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
inline constexpr int akTopLeft = akLeft | akTop;
inline constexpr int akAll = akLeft | akTop | akRight | akBottom;

// Records the control's present distances to its parent's edges and keeps them from now on.
void SetAnchors(QWidget* control, int anchors);
int AnchorsOf(const QWidget* control);
// After code moved anchored controls (a relayout): take their present distances again, for
// every anchored control inside the container.
void RecaptureAnchors(QWidget* container);
// Re-places anchored controls whose container was resized while hidden (Qt delivers that
// resize only when the container is shown).
void ApplyPendingAnchors(QWidget* container);
// After a relayout: containers resized meanwhile re-place their controls, the others take
// their controls' present distances.
void SettleAnchors(QWidget* container);

} // namespace loopconv
