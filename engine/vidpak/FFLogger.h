#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace loopconv {

// OnLog levels: FFmpeg's levels folded to steps; 3 and above are ever more verbose.
inline constexpr int kFFLogError = 0; // error, fatal or panic
inline constexpr int kFFLogWarning = 1;
inline constexpr int kFFLogInfo = 2;
inline constexpr int kFFLogVerbose = 3;

// Receives FFmpeg's messages (av_log) once installed by FFLoggerNeeded: one complete line per
// call, prefixed with FFmpeg's "[context @ address]", without the line end. Messages above
// FFmpeg's current log level (av_log_set_level, info by default) are dropped before formatting.
class TFFLogger {
public:
    using THandler = std::function<void(TFFLogger& sender, uint64_t threadId, int level,
                                        const std::string& text)>;

    // The handler slot. FFmpeg logs from any thread (encoder and muxer threads included), so
    // assigning or clearing it is safe at any time, also while others log.
    class TEvent {
    public:
        TEvent() = default;
        TEvent(const TEvent&) = delete;
        TEvent& operator=(const TEvent&) = delete;
        TEvent& operator=(THandler handler);
        explicit operator bool() const;
        THandler Get() const;

    private:
        mutable std::mutex FLock;
        THandler FHandler;
    };

    TEvent OnLog;

    // Hands one line to OnLog; honours GEnabledSynchronize. Never throws: it runs inside
    // FFmpeg's C call stack.
    void Dispatch(uint64_t threadId, int level, const std::string& text);
};

// Installs the av_log callback on first use and returns the process-wide logger.
TFFLogger& FFLoggerNeeded();
// The installed logger, or null before the first FFLoggerNeeded.
TFFLogger* FF_Logger();
// FFmpeg's numeric level (AV_LOG_*) as an OnLog level.
int FFLogLevel(int avLevel);

} // namespace loopconv
