#pragma once

#include <string>

namespace loopconv {

// Folders of a conversion run, each ending with '/'.
// The temporary files of every run: user data folder + "Temp/".
std::string GetTempFolder();
// Where the encoder layer looks for its libraries: program folder + "resource/FFDLL/".
std::string GetFFLibFolder();

} // namespace loopconv
