#pragma once

#include "vidpak/FFHandles.h"

#include <string>

namespace loopconv {

// Opens a media file for the merge and finds its best stream of `type`. `kind` names the file
// in errors ("video", "music"), `streamName` the stream ("video", "audio"). Throws EMergeError.
TAVInputPtr OpenMergeInput(const std::string& fileName, AVMediaType type, const std::string& kind,
                           const std::string& streamName, int& streamIndex);

} // namespace loopconv
