#pragma once

#include <string>
#include <vector>

namespace loopconv {

// What the top of a new log file tells about the machine.
struct TEnvironmentInfo {
    std::string OsName;    // PRETTY_NAME of /etc/os-release
    std::string OsVersion; // kernel release
    bool Is64Bit = false;
    int LanguageId = 0; // Windows language id of the system locale
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    int ScreenDPI = 0;
    std::string AppTitle;
    std::string AppVersion;
};

// The six header lines, in order.
std::vector<std::string> EnvironmentHeader(const TEnvironmentInfo& info);

// Reads this machine; the screen fields stay 0 without a Qt GUI application.
TEnvironmentInfo CollectEnvironment(const std::string& appTitle);

} // namespace loopconv
