#pragma once

#include "loopconv/Export.h"
#include <mutex>
#include <string>

namespace loopconv {

// Appends lines to one log file. The file is created with the first line written, never on
// construction. Writers are serialised within the process by a mutex and across running
// instances by flock on a lock file named after mutexName.
class LOOPCONV_API TLog {
public:
    TLog(std::string fileName, std::string mutexName);

    const std::string& FileName() const { return FFileName; }
    void LogMsg(const std::string& text);     // the line as given
    void LogTimeMsg(const std::string& text); // "YYYY-MM-DD hh:mm:ss.zzz " + text

private:
    void AppendLine(const std::string& line);

    std::string FFileName;
    std::string FLockFileName;
    std::mutex FLock;
};

// Where lock files of named mutexes live: $XDG_RUNTIME_DIR, else the temp folder.
LOOPCONV_API std::string NamedMutexLockPath(const std::string& mutexName);

} // namespace loopconv
