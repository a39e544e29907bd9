#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

class QRect;
class QWidget;

namespace loopconv {

class TSkinImage;
class TsknButton;

// The skin folder: the application object's, or the one beside the program when there is no
// application object (tests, tools).
QString SkinFolder();

// The program's own artwork in the skin folder: name + ".png", or name + "@2x.png" on screens
// that show more than one pixel per unit. A null pixmap when neither file is there.
QPixmap SkinArt(const QString& name);
// name + "-normal", "-hot", "-down", "-disabled" and "-staydown" into the button's states.
void ApplyButtonArt(TsknButton* button, const QString& name);

// The program icon at every size the skin has.
QIcon ProgramIcon();

// A picture at its design place with the skin art `art` (none when empty), kept at its
// distances to the edges named by `anchors` (widgets/Anchors.h).
TSkinImage* NewSkinImage(QWidget* parent, const QString& name, const QString& art,
                         const QRect& design, int anchors);
// A skinned button at its design place with the art art + "-normal" and so on.
TsknButton* NewSkinButton(QWidget* parent, const QString& name, const QString& art,
                          const QRect& design, int anchors);

} // namespace loopconv
