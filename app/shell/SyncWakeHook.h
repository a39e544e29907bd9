#pragma once

namespace loopconv {

// While it lives, a worker's synchronised call (util/SafeThread.h) wakes the Qt event loop,
// which then runs the call on the main thread. Create it on the main thread.
class TSyncWakeHook {
public:
    TSyncWakeHook();
    ~TSyncWakeHook();
    TSyncWakeHook(const TSyncWakeHook&) = delete;
    TSyncWakeHook& operator=(const TSyncWakeHook&) = delete;
};

} // namespace loopconv
