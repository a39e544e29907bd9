#pragma once

#include "CliOptions.h"
#include "loopconv/ConvertFlags.h"

#include <vector>

namespace loopconv::cli {

// One settings record per input, with the format's own defaults where the options are silent.
// Throws std::invalid_argument for an output that names no offered format.
std::vector<TConvertFlagV> BuildTasks(const TCliOptions& options);

} // namespace loopconv::cli
