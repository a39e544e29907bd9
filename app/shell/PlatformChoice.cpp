/*
 * Reads display environment variables to choose Qt's offscreen platform before start-up, and later
 * asks Qt which platform it actually runs on.
 */
#include "shell/PlatformChoice.h"

#include <QGuiApplication>

#include <cstdlib>

namespace loopconv {

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return value && *value;
}

} // namespace

bool HasDisplay() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

bool SelectHeadlessPlatform() {
    if (HasDisplay() || IsSet("QT_QPA_PLATFORM"))
        return false;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return true;
}

bool IsHeadlessPlatform() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace loopconv
