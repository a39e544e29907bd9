#pragma once

#include <cstddef>
#include <functional>

namespace loopconv {

// Threads that decode a GIF's frames: the machine's cores, at most 4.
unsigned GIFDecodeThreadCount();

// Runs task(0) .. task(count - 1) on up to threadCount threads (the caller's among them),
// handing out indices in order. Returns what a loop stopping at the first failure would: the
// lowest index whose task returned false or threw (count when none did), rethrowing that
// task's exception. Tasks above a failure may or may not have run.
size_t RunGIFFrameTasks(size_t count, const std::function<bool(size_t)>& task,
                        unsigned threadCount = GIFDecodeThreadCount());

} // namespace loopconv
