/*
 * Derives the run's temporary and encoder-library folders from the user data and program folders.
 */
#include "project/AppFolders.h"

#include "project/UserFolders.h"

namespace loopconv {

std::string GetTempFolder() {
    return GetUserDataFolder() + "Temp/";
}

std::string GetFFLibFolder() {
    return GetExeFolder() + "resource/FFDLL/";
}

} // namespace loopconv
