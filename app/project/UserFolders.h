#pragma once

#include <string>

namespace loopconv {

// The per-user application data folder: $XDG_DATA_HOME/, else ~/.local/share/.
std::string GetAppDataPath();
// The program's own data folder inside it ("Veyra/Loopcast/"): configuration, logs, temporary
// files. Not created here.
std::string GetUserDataFolder();
// The folder of the running program file (from /proc/self/exe).
std::string GetExeFolder();

// Every folder above ends with '/'.

} // namespace loopconv
