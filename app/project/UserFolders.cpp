/*
 * Works out per-user and program folders on Linux from the environment, the password database and
 * /proc. Each path it returns ends with '/'.
 */
#include "project/UserFolders.h"

#include "loopconv/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace loopconv {

namespace {

constexpr const char* kMakerShortName = "Veyra";
constexpr const char* kProductName = "Loopcast";

std::string HomeFolder() {
    // An empty HOME is treated as unset.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // Buffer for the string fields of the password entry; if the lookup fails or finds no entry,
    // the temporary folder is used instead.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return std::filesystem::temp_directory_path().string();
}

} // namespace

std::string GetAppDataPath() {
    // XDG rules: a relative XDG_DATA_HOME is ignored.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/')
        return AddDirChar(dataHome);
    return AddDirChar(HomeFolder()) + ".local/share/";
}

std::string GetUserDataFolder() {
    return GetAppDataPath() + kMakerShortName + "/" + kProductName + "/";
}

std::string GetExeFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // When /proc/self/exe cannot be read, the current working folder is used.
    if (error)
        return AddDirChar(std::filesystem::current_path(error).string());
    // ExtractFilePath keeps the folder part of the program path.
    return ExtractFilePath(exe.string());
}

} // namespace loopconv
