/*
 * Guards the shared log pointer with a mutex so any thread can read or replace it; MsgOut writes
 * only while a log is installed.
 */
#include "project/LogObj.h"

#include <mutex>

namespace loopconv {

namespace {

std::mutex LogObjLock;
std::shared_ptr<TLog> LogInstance;

} // namespace

std::shared_ptr<TLog> LogObj() {
    // Returns a copy of the shared_ptr, so a caller keeps that log alive even if SetLogObj
    // replaces it meanwhile.
    std::lock_guard guard(LogObjLock);
    return LogInstance;
}

void SetLogObj(std::shared_ptr<TLog> log) {
    std::lock_guard guard(LogObjLock);
    LogInstance = std::move(log);
}

void MsgOut(const std::string& text) {
    if (const std::shared_ptr<TLog> log = LogObj())
        log->LogTimeMsg(text);
}

} // namespace loopconv
