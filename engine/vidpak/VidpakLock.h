#pragma once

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

} // namespace loopconv
