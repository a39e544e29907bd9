#pragma once

#include "loopconv/Log.h"

#include <memory>
#include <string>

namespace loopconv {

// The program's one log, shared with the engine (which logs through its own reference while
// a run goes on). Exists from the application object's start-up to its shut-down; before and
// after, MsgOut writes nothing. Any thread may log.
std::shared_ptr<TLog> LogObj();
void SetLogObj(std::shared_ptr<TLog> log);

// One time-stamped line: "YYYY-MM-DD hh:mm:ss.zzz " + text.
void MsgOut(const std::string& text);

} // namespace loopconv
