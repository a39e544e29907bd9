/*
 * Backs the process-wide vidpak lock with one function-local static recursive mutex, created on
 * first use.
 */
#include "vidpak/VidpakLock.h"

#include <mutex>

namespace loopconv {

namespace {
std::recursive_mutex& SetupLock() {
    static std::recursive_mutex lock;
    return lock;
}
} // namespace

void FF_Lock_Vidpak() {
    SetupLock().lock();
}

void FF_Unlock_Vidpak() {
    SetupLock().unlock();
}

} // namespace loopconv
