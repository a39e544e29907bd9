#pragma once

namespace loopconv {

// True when an X11 or Wayland display is named in the environment.
bool HasDisplay();

// Before the Qt application exists: with no display and no platform asked for
// (QT_QPA_PLATFORM), selects Qt's "offscreen" platform and returns true. A window shown then
// is seen by nobody.
bool SelectHeadlessPlatform();

// After the Qt application exists: the platform shows nothing (offscreen, minimal).
bool IsHeadlessPlatform();

} // namespace loopconv
