/*
 * Loads skin pictures from the skin folder and builds skinned images and buttons from them.
 * SkinFolder prefers the running application's folder. SkinArt turns a base name into a pixmap,
 * preferring a double-resolution file on high-density screens. The New* helpers create, place,
 * paint and anchor a widget in one call.
 */
#include "shell/SkinArt.h"

#include "project/UserFolders.h"
#include "shell/AxApp.h"
#include "widgets/Anchors.h"
#include "widgets/SkinImage.h"
#include "widgets/SknButton.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <array>

namespace loopconv {

QString SkinFolder() {
    if (HasApp())
        return QString::fromStdString(App().GetSkinFolder());
    // Without the application object, a fixed skin folder under the program folder is used, so art
    // can still load.
    return QString::fromStdString(GetExeFolder()) + "Skin/Veyra/";
}

QPixmap SkinArt(const QString& name) {
    const QString base = SkinFolder() + name;
    QPixmap picture;
    // The @2x file is tried only when the ratio is above 1. If it is absent, the plain file is
    // loaded at ratio 1, and a missing plain file leaves a null pixmap.
    if (qApp && qApp->devicePixelRatio() > 1.0 && picture.load(base + "@2x.png")) {
        picture.setDevicePixelRatio(2.0);
        return picture;
    }
    picture.load(base + ".png");
    return picture;
}

void ApplyButtonArt(TsknButton* button, const QString& name) {
    static constexpr std::array<std::pair<TButtonState, const char*>, kButtonStateCount> kStates{{
        {TButtonState::Normal, "-normal"},
        {TButtonState::Hot, "-hot"},
        {TButtonState::Down, "-down"},
        {TButtonState::Disabled, "-disabled"},
        {TButtonState::StayDown, "-staydown"},
    }};
    // Each state reads the name plus its suffix: "play" gives "play-hot". A missing file passes a
    // null pixmap.
    for (const auto& [state, suffix] : kStates)
        button->SetStatePicture(state, SkinArt(name + suffix));
}

QIcon ProgramIcon() {
    QIcon icon;
    // Each size is registered with its own file, icon-16.png through icon-256.png, and Qt picks
    // among them.
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(SkinFolder() + QStringLiteral("icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

TSkinImage* NewSkinImage(QWidget* parent, const QString& name, const QString& art,
                         const QRect& design, int anchors) {
    auto* image = new TSkinImage(parent, name);
    image->setGeometry(design);
    // An empty art name leaves the image without a picture.
    if (!art.isEmpty())
        image->SetPicture(SkinArt(art));
    SetAnchors(image, anchors);
    return image;
}

TsknButton* NewSkinButton(QWidget* parent, const QString& name, const QString& art,
                          const QRect& design, int anchors) {
    auto* button = new TsknButton(parent, name);
    button->setGeometry(design);
    ApplyButtonArt(button, art);
    SetAnchors(button, anchors);
    return button;
}

} // namespace loopconv
