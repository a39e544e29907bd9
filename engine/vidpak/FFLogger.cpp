#include "vidpak/FFLogger.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace loopconv {

int FFLogLevel(int avLevel) {
    if (avLevel <= AV_LOG_ERROR)
        return kFFLogError;
    if (avLevel <= AV_LOG_WARNING)
        return kFFLogWarning;
    if (avLevel <= AV_LOG_INFO)
        return kFFLogInfo;
    return kFFLogVerbose + (avLevel - AV_LOG_VERBOSE) / (AV_LOG_DEBUG - AV_LOG_VERBOSE);
}

namespace {

std::atomic<TAVLogCallback> GHostCallback{nullptr};
thread_local TFFLogScope* GCurrentScope = nullptr;

// Context routes. Held shared while a routed line is handed over, so a route (and its scope)
// is never removed while another thread is still using it.
std::shared_mutex GRoutesLock;
std::unordered_map<const void*, TFFLogScope*>& Routes() {
    static auto* routes = new std::unordered_map<const void*, TFFLogScope*>;
    return *routes;
}

// The scope of the context or of one of its parents (a codec's private context logs with
// itself; its AVClass leads to the codec context). Called with GRoutesLock held.
TFFLogScope* RoutedScope(void* avcl) {
    for (int depth = 0; avcl && depth < 4; ++depth) {
        const auto found = Routes().find(avcl);
        if (found != Routes().end())
            return found->second;
        const AVClass* avClass = *static_cast<const AVClass**>(avcl);
        if (!avClass || avClass->parent_log_context_offset <= 0)
            return nullptr;
        avcl = *reinterpret_cast<void**>(static_cast<uint8_t*>(avcl) +
                                         avClass->parent_log_context_offset);
    }
    return nullptr;
}

// FFmpeg may hand one line over in several calls; the parts are joined per thread.
struct TLineState {
    std::string Pending;
    int PrintPrefix = 1;
    int Level = AV_LOG_TRACE;
    bool Inside = false; // a handler that logs through FFmpeg must not recurse
};

constexpr size_t kMaxLine = 8192;

std::string FormatPart(void* avcl, int level, const char* fmt, va_list args, int& printPrefix) {
    char line[1024];
    const int prefixBefore = printPrefix;
    va_list copy;
    va_copy(copy, args);
    const int needed = av_log_format_line2(avcl, level, fmt, copy, line, sizeof line, &printPrefix);
    va_end(copy);
    if (needed < 0)
        return {};
    if (static_cast<size_t>(needed) < sizeof line)
        return line;
    std::vector<char> big(std::min<size_t>(static_cast<size_t>(needed), kMaxLine) + 1);
    printPrefix = prefixBefore;
    av_log_format_line2(avcl, level, fmt, args, big.data(), static_cast<int>(big.size()),
                        &printPrefix);
    return big.data();
}

void Emit(TLineState& state, const TFFLogScope& owner) {
    std::string text;
    text.swap(state.Pending);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    const int level = state.Level;
    state.Level = AV_LOG_TRACE;
    if (!text.empty())
        owner.Handle(static_cast<uint64_t>(::gettid()), FFLogLevel(level), text);
}

void FFLogCallback(void* avcl, int level, const char* fmt, va_list args) {
    thread_local TLineState state;
    if (state.Inside)
        return;
    // FFmpeg calls back for every level; most lines are above the level and shown by nobody.
    const TAVLogCallback host = GHostCallback.load();
    if (!host && level > av_log_get_level())
        return;
    std::shared_lock routes(GRoutesLock);
    const TFFLogScope* owner = RoutedScope(avcl);
    if (!owner)
        owner = GCurrentScope;
    if (!owner) {
        routes.unlock();
        (host ? host : av_log_default_callback)(avcl, level, fmt, args);
        return;
    }
    if (level > av_log_get_level())
        return;
    state.Inside = true;
    state.Pending += FormatPart(avcl, level, fmt, args, state.PrintPrefix);
    state.Level = std::min(state.Level, level);
    const bool complete =
        !state.Pending.empty() && (state.Pending.back() == '\n' || state.Pending.back() == '\r');
    if (complete || state.Pending.size() >= kMaxLine)
        Emit(state, *owner);
    state.Inside = false;
}

} // namespace

void FFLoggerNeeded(TAVLogCallback hostCallback) {
    // Null stands for FFmpeg's own printer, which drops lines above the level anyway.
    if (hostCallback)
        GHostCallback.store(hostCallback == av_log_default_callback ? nullptr : hostCallback);
    static std::once_flag installed;
    std::call_once(installed, [] { av_log_set_callback(FFLogCallback); });
}

TFFLogScope::TFFLogScope(TFFLogHandler handler)
    : FHandler(std::move(handler)), FOuter(GCurrentScope) {
    FFLoggerNeeded();
    GCurrentScope = this;
}

TFFLogScope::~TFFLogScope() {
    GCurrentScope = FOuter;
    std::unique_lock routes(GRoutesLock);
    std::erase_if(Routes(), [this](const auto& route) { return route.second == this; });
}

TFFLogScope* TFFLogScope::Current() {
    return GCurrentScope;
}

void TFFLogScope::Handle(uint64_t threadId, int level, const std::string& text) const {
    if (!FHandler)
        return;
    try {
        FHandler(threadId, level, text);
    } catch (...) {
        // An exception must not unwind through FFmpeg's C frames; the line is lost.
    }
}

TFFLogAdoption::TFFLogAdoption(TFFLogScope* scope) : FPrevious(GCurrentScope) {
    GCurrentScope = scope;
}

TFFLogAdoption::~TFFLogAdoption() {
    GCurrentScope = FPrevious;
}

TFFLogContextRoute::TFFLogContextRoute(const void* context) : FContext(context) {
    TFFLogScope* scope = TFFLogScope::Current();
    if (!scope || !context) {
        FContext = nullptr;
        return;
    }
    std::unique_lock routes(GRoutesLock);
    Routes()[context] = scope;
}

TFFLogContextRoute::~TFFLogContextRoute() {
    if (!FContext)
        return;
    std::unique_lock routes(GRoutesLock);
    Routes().erase(FContext);
}

} // namespace loopconv
