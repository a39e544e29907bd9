#pragma once

#include <string>

namespace loopconv {

// The installation id that the build (or an install) writes beside the program as the
// one-line file "insguid"; empty when the file is missing or empty.
std::string ReadInstallGUIDFile(const std::string& exeFolder);

// Aligns the configuration with the installation id: the first id seen is stored; a different
// id means a new installation, which puts every setting back to its default. Saves the
// configuration when it changed it.
void SyncInstallGUID(const std::string& installGuid);

} // namespace loopconv
