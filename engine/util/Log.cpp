/*
 * Appends lines to a log file that is opened, written and closed again for each line, so no handle
 * stays open between calls. Within the process, a mutex orders the writers. Across processes,
 * flock on a separate lock file does, which TLog gets from NamedMutexLockPath.
 */
#include "loopconv/Log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace loopconv {

std::string NamedMutexLockPath(const std::string& mutexName) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // XDG_RUNTIME_DIR is used only when it is set and not empty; otherwise the system temp folder
    // is used.
    std::string folder = runtime && *runtime ? runtime : std::filesystem::temp_directory_path();
    if (folder.back() != '/')
        folder += '/';
    return folder + mutexName + ".lock";
}

TLog::TLog(std::string fileName, std::string mutexName)
    : FFileName(std::move(fileName)), FLockFileName(NamedMutexLockPath(mutexName)) {}

void TLog::LogMsg(const std::string& text) {
    AppendLine(text);
}

void TLog::LogTimeMsg(const std::string& text) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The milliseconds come from the same instant as seconds, so a time ending in 123 ms is
    // stamped ".123".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    // localtime_r writes into a local tm, so threads logging at once do not overwrite each other's
    // result.
    localtime_r(&seconds, &local);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d ", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    AppendLine(stamp + text);
}

void TLog::AppendLine(const std::string& line) {
    std::lock_guard guard(FLock);
    const int lockFd = ::open(FLockFileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // If the lock file cannot be opened, the line is still written, just without the lock between
    // processes.
    if (lockFd >= 0)
        ::flock(lockFd, LOCK_EX);
    const int fd = ::open(FFileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const std::string record = line + "\n";
        // One write per line keeps lines whole under O_APPEND; a failed log write is dropped.
        [[maybe_unused]] const ssize_t written = ::write(fd, record.data(), record.size());
        ::close(fd);
    }
    // The lock is released only after the log file has been closed, so the whole line is written
    // before another process can write.
    if (lockFd >= 0) {
        ::flock(lockFd, LOCK_UN);
        ::close(lockFd);
    }
}

} // namespace loopconv
