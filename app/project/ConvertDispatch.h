#pragma once

#include "loopconv/ConvertFlags.h"
#include "loopconv/NotifyTarget.h"
#include "project/AxProj.h"

#include <memory>

namespace loopconv {

// The engine's record for one task of a run.
TConvertFlagV MakeConvertFlag(const TAxProj& project, const TAxTask& task, bool imageMode);

// The engine's record for a run: message ids, folders and the program's log.
TConfigFlagV MakeConfigFlag(std::shared_ptr<TNotifyTarget> notifyWnd, bool imageMode,
                            TOverwritePromptProc onOverwritePrompt,
                            TCustomDrawGIFProc onCustomDraw);

} // namespace loopconv
