#pragma once

class QWidget;

namespace loopconv {

class TSkinImage;

// The UI application object: services the windows share. One instance, UIApp(), created
// after the application object and freed before it. Main thread only.
class TUIApp {
public:
    // "video.jpg" of the skin folder replaces the picture, when it is there.
    void LoadSkinPicture(TSkinImage* image) const;
    // The about box, modal, owned by `owner`.
    void ShowAboutBox(QWidget* owner) const;
};

TUIApp& UIApp();

} // namespace loopconv
