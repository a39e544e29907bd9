/*
 * Gathers machine facts for the top of a log file and formats them as header lines.
 * CollectEnvironment fills a TEnvironmentInfo from /etc/os-release, uname, the system locale and,
 * when a GUI application exists, the primary screen. EnvironmentHeader then turns that struct into
 * text ending with a separator line. Each reader leaves its fields at their defaults when its
 * source fails.
 */
#include "shell/EnvironmentHeader.h"

#include "shell/LanguageId.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sys/utsname.h>

namespace loopconv {

namespace {

std::string Unquoted(const std::string& value) {
    // Strips one matching pair of quotes: "\"Fedora 40\"" becomes "Fedora 40", while a lone or
    // mismatched quote is kept.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string OsPrettyName() {
    std::ifstream file("/etc/os-release");
    // 12 is the length of "PRETTY_NAME=". The first matching line wins, and a missing file or a
    // missing key falls through to "Linux".
    for (std::string line; std::getline(file, line);)
        if (line.starts_with("PRETTY_NAME="))
            return Unquoted(line.substr(12));
    return "Linux";
}

void ReadKernel(TEnvironmentInfo& info) {
    utsname names{};
    // On failure OsVersion stays empty and Is64Bit stays false.
    if (uname(&names) != 0)
        return;
    info.OsVersion = names.release;
    const std::string machine = names.machine;
    info.Is64Bit = machine == "x86_64" || machine == "aarch64" || machine == "ppc64le" ||
                   machine == "s390x" || machine == "riscv64";
}

void ReadScreen(TEnvironmentInfo& info) {
    // A plain QCoreApplication has no screens to ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    info.ScreenWidth = screen->size().width();
    info.ScreenHeight = screen->size().height();
    info.ScreenDPI = static_cast<int>(std::lround(screen->logicalDotsPerInch()));
}

} // namespace

std::vector<std::string> EnvironmentHeader(const TEnvironmentInfo& info) {
    char language[32];
    // The id is printed as upper-case hex after a dollar sign: 0x409 gives "Language: $409". The
    // 32-byte buffer holds any int.
    std::snprintf(language, sizeof language, "Language: $%X", info.LanguageId);
    return {
        "OS: " + info.OsName + " (" + info.OsVersion + ")" + (info.Is64Bit ? " 64 bit" : ""),
        language,
        "Screen size: " + std::to_string(info.ScreenWidth) + " x " +
            std::to_string(info.ScreenHeight),
        "Screen DPI: " + std::to_string(info.ScreenDPI),
        info.AppTitle + " " + info.AppVersion,
        "===============",
    };
}

TEnvironmentInfo CollectEnvironment(const std::string& appTitle) {
    TEnvironmentInfo info;
    info.OsName = OsPrettyName();
    ReadKernel(info);
    info.LanguageId = WindowsLanguageId(QLocale::system().name().toStdString());
    ReadScreen(info);
    info.AppTitle = appTitle;
    info.AppVersion = LOOPCAST_VERSION;
    return info;
}

} // namespace loopconv
