#include "vidpak/FFLogger.h"

#include "vidpak/VidpakLock.h"

extern "C" {
#include <libavutil/log.h>
}

#include <atomic>
#include <cstdarg>
#include <unistd.h>
#include <vector>

namespace loopconv {

TFFLogger::TEvent& TFFLogger::TEvent::operator=(THandler handler) {
    std::lock_guard guard(FLock);
    FHandler = std::move(handler);
    return *this;
}

TFFLogger::TEvent::operator bool() const {
    std::lock_guard guard(FLock);
    return static_cast<bool>(FHandler);
}

TFFLogger::THandler TFFLogger::TEvent::Get() const {
    std::lock_guard guard(FLock);
    return FHandler;
}

void TFFLogger::Dispatch(uint64_t threadId, int level, const std::string& text) {
    const THandler handler = OnLog.Get();
    if (!handler)
        return;
    static std::mutex serialLock;
    std::unique_lock guard(serialLock, std::defer_lock);
    if (GEnabledSynchronize.load())
        guard.lock();
    try {
        handler(*this, threadId, level, text);
    } catch (...) {
        // An exception must not unwind through FFmpeg's C frames; the line is lost.
    }
}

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

std::atomic<TFFLogger*> GLogger{nullptr};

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

void Emit(TLineState& state) {
    std::string text;
    text.swap(state.Pending);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    const int level = state.Level;
    state.Level = AV_LOG_TRACE;
    TFFLogger* logger = GLogger.load();
    if (text.empty() || !logger)
        return;
    logger->Dispatch(static_cast<uint64_t>(::gettid()), FFLogLevel(level), text);
}

void FFLogCallback(void* avcl, int level, const char* fmt, va_list args) {
    if (level > av_log_get_level())
        return;
    thread_local TLineState state;
    if (state.Inside)
        return;
    state.Inside = true;
    state.Pending += FormatPart(avcl, level, fmt, args, state.PrintPrefix);
    state.Level = std::min(state.Level, level);
    const bool complete =
        !state.Pending.empty() && (state.Pending.back() == '\n' || state.Pending.back() == '\r');
    if (complete || state.Pending.size() >= kMaxLine)
        Emit(state);
    state.Inside = false;
}

} // namespace

TFFLogger& FFLoggerNeeded() {
    // Never destroyed: FFmpeg's threads may still log while the process exits.
    static TFFLogger* logger = [] {
        auto* created = new TFFLogger;
        GLogger.store(created);
        av_log_set_callback(FFLogCallback);
        return created;
    }();
    return *logger;
}

TFFLogger* FF_Logger() {
    return GLogger.load();
}

} // namespace loopconv
