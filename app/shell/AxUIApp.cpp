/*
 * Loads the skin folder's video.jpg into an image when that file exists, shows the about box
 * modally, and keeps a single TUIApp that UIApp() creates on its first call.
 */
#include "shell/AxUIApp.h"

#include "dialogs/AboutFrm.h"
#include "shell/SkinArt.h"
#include "widgets/SkinImage.h"

#include <QFileInfo>

namespace loopconv {

void TUIApp::LoadSkinPicture(TSkinImage* image) const {
    const QString file = SkinFolder() + "video.jpg";
    if (QFileInfo::exists(file))
        image->LoadFromFile(file);
}

void TUIApp::ShowAboutBox(QWidget* owner) const {
    TAboutForm about(owner);
    about.ShowModal();
}

TUIApp& UIApp() {
    static TUIApp instance;
    return instance;
}

} // namespace loopconv
