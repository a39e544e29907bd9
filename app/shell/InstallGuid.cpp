/*
 * Reads the installation id file beside the program and reconciles it with the id stored in the
 * configuration.
 */
#include "shell/InstallGuid.h"

#include "project/AxConfig.h"

#include <fstream>
#include <memory>

namespace loopconv {

namespace {

constexpr size_t kMaxGuidLine = 256;

std::string Trimmed(const std::string& text) {
    // Spaces, tabs, CR and LF are trimmed at both ends; an all-blank line gives an empty id.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::string ReadInstallGUIDFile(const std::string& exeFolder) {
    std::ifstream file(exeFolder + "insguid");
    std::string line;
    std::getline(file, line);
    // An id is one short line; anything longer is no file of ours.
    return line.size() > kMaxGuidLine ? std::string() : Trimmed(line);
}

void SyncInstallGUID(const std::string& installGuid) {
    if (Config().InstallGUID().empty()) {
        Config().SetInstallGUID(installGuid);
        Config().Save(true);
    } else if (Config().InstallGUID() != installGuid) {
        // The fresh TAxConfig is installed before the id is set, so the new id lands in the reset
        // configuration and is the one saved.
        ResetConfig(std::make_unique<TAxConfig>());
        Config().SetInstallGUID(installGuid);
        Config().Save(true);
    }
}

} // namespace loopconv
