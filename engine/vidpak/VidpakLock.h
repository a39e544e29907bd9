#pragma once

#include <atomic>

namespace loopconv {

// Process-wide lock that jobs hold while they set up encoder tasks (ClearTasks, AddTask,
// SetOutputFile). Recursive: a thread may take it again while holding it.
void FF_Lock_Vidpak();
void FF_Unlock_Vidpak();

// Holds FF_Lock_Vidpak for its lifetime, so an exception cannot leave the lock taken.
class TVidpakLockGuard {
public:
    TVidpakLockGuard() { FF_Lock_Vidpak(); }
    ~TVidpakLockGuard() { FF_Unlock_Vidpak(); }
    TVidpakLockGuard(const TVidpakLockGuard&) = delete;
    TVidpakLockGuard& operator=(const TVidpakLockGuard&) = delete;
};

// True (the default): the logger's OnLog handler is never entered by two threads at once, so
// a handler need not be thread-safe. False: FFmpeg's threads call it concurrently; jobs whose
// handler writes to the thread-safe log switch this off so encoding threads never queue.
extern std::atomic<bool> GEnabledSynchronize;

} // namespace loopconv
