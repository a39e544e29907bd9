/*
 * Keeps a process-wide set of the ids of living adapters under a mutex, so a number taken from an
 * input name becomes an adapter pointer only while an adapter at that address is registered; a
 * separate atomic flag records whether register_frameinput has been called.
 */
#include "vidpak/FrameInputAdapter.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace loopconv {

namespace {

struct TAdapterRegistry {
    std::mutex Lock;
    std::unordered_set<uint64_t> Ids;
};

TAdapterRegistry& Registry() {
    static TAdapterRegistry registry;
    return registry;
}

std::atomic<bool> GFrameInputRegistered{false};

} // namespace

TFrameInputAdapter::TFrameInputAdapter() {
    auto& registry = Registry();
    std::lock_guard guard(registry.Lock);
    registry.Ids.insert(Id());
}

TFrameInputAdapter::~TFrameInputAdapter() {
    auto& registry = Registry();
    std::lock_guard guard(registry.Lock);
    registry.Ids.erase(Id());
}

uint64_t TFrameInputAdapter::Id() const {
    return reinterpret_cast<uintptr_t>(this);
}

TFrameInputAdapter* FindFrameInputAdapter(uint64_t id) {
    auto& registry = Registry();
    std::lock_guard guard(registry.Lock);
    if (registry.Ids.count(id) == 0)
        return nullptr;
    // Reached only for an id in the set, that is, the address of an adapter whose destructor has
    // not yet run.
    return reinterpret_cast<TFrameInputAdapter*>(static_cast<uintptr_t>(id));
}

void register_frameinput() {
    GFrameInputRegistered.store(true);
}

bool IsFrameInputRegistered() {
    return GFrameInputRegistered.load();
}

} // namespace loopconv
