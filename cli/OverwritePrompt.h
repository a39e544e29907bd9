#pragma once

#include "CliOptions.h"
#include "loopconv/ConvertFlags.h"

namespace loopconv::cli {

// The answer to "overwrite?" under the command line's rule: -y, -n, or a question on the
// terminal. Without a terminal to ask, existing files are kept.
TOverwritePromptProc MakeOverwritePrompt(TOverwriteRule rule, int& keptFiles);

} // namespace loopconv::cli
