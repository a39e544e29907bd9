#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>

namespace loopconv {

// Handler levels: FFmpeg's levels folded to steps; 3 and above are ever more verbose.
inline constexpr int kFFLogError = 0; // error, fatal or panic
inline constexpr int kFFLogWarning = 1;
inline constexpr int kFFLogInfo = 2;
inline constexpr int kFFLogVerbose = 3;

// One complete FFmpeg line, prefixed with FFmpeg's "[context @ address]", without the line end.
// May run on FFmpeg's own threads, concurrently; what it throws is dropped.
using TFFLogHandler = std::function<void(uint64_t threadId, int level, const std::string& text)>;

using TAVLogCallback = void (*)(void* avcl, int level, const char* fmt, va_list args);

// Installs our av_log callback once per process. A line goes to the TFFLogScope that owns it;
// a line nobody owns goes on, untouched, to the callback the host had: FFmpeg cannot report
// that one, so it is av_log_default_callback unless the host names its own here (before or
// after the first install). Lines above av_log_get_level() are dropped before formatting.
void FFLoggerNeeded(TAVLogCallback hostCallback = nullptr);

// The owner of FFmpeg's lines: those logged on the thread that created it while it lives (an
// inner scope on the same thread wins), on threads that adopt it, and those logged by the
// contexts routed to it from any thread (encoder threads log with their codec context).
// Create and destroy it on one thread, innermost last.
class TFFLogScope {
public:
    explicit TFFLogScope(TFFLogHandler handler);
    ~TFFLogScope(); // returns once no other thread is still handing it a line
    TFFLogScope(const TFFLogScope&) = delete;
    TFFLogScope& operator=(const TFFLogScope&) = delete;

    // The innermost scope of the calling thread, or null.
    static TFFLogScope* Current();
    void Handle(uint64_t threadId, int level, const std::string& text) const;

private:
    TFFLogHandler FHandler;
    TFFLogScope* FOuter;
};

// Makes another thread's scope the current one of the calling thread while it lives.
class TFFLogAdoption {
public:
    explicit TFFLogAdoption(TFFLogScope* scope);
    ~TFFLogAdoption();
    TFFLogAdoption(const TFFLogAdoption&) = delete;
    TFFLogAdoption& operator=(const TFFLogAdoption&) = delete;

private:
    TFFLogScope* FPrevious;
};

// Routes the lines a context logs (from any thread) to the scope current when it was made,
// until it is destroyed; destroy it before the context. Does nothing outside a scope.
class TFFLogContextRoute {
public:
    explicit TFFLogContextRoute(const void* context);
    ~TFFLogContextRoute();
    TFFLogContextRoute(const TFFLogContextRoute&) = delete;
    TFFLogContextRoute& operator=(const TFFLogContextRoute&) = delete;

private:
    const void* FContext;
};

// FFmpeg's numeric level (AV_LOG_*) as a handler level.
int FFLogLevel(int avLevel);

} // namespace loopconv
