#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QLocalServer;

namespace loopconv {

// The message a second interactive instance sends to the running one.
inline constexpr int kMsgActivateInstance = 0x465;
inline constexpr const char* kInstanceMutexName = "MX_Loopcast_EXE";

// Lock file and socket of the single-instance guard, beside the other named-mutex lock files.
std::string InstanceLockPath();
std::string InstanceSocketPath();

// A named mutex: an exclusive flock on a lock file, held while the object lives. The kernel
// drops it with the process, so a crashed instance never blocks the next start.
class TInstanceLock {
public:
    explicit TInstanceLock(std::string lockPath);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // False when another holder has it. True also when the lock file cannot be opened at
    // all; Held() then stays false.
    bool TryAcquire();
    bool Held() const { return FFd >= 0; }

private:
    std::string FLockPath;
    int FFd = -1;
};

// The running instance's end of the signal: listens on the socket and calls OnActivate on the
// main thread for every kMsgActivateInstance received, after OnAddFiles with the files the
// second instance was asked to add (if any). Start only while holding the lock.
class TInstanceServer : public QObject {
    Q_OBJECT
public:
    TInstanceServer(std::string socketPath, std::function<void()> onActivate,
                    std::function<void(const std::vector<std::string>&)> onAddFiles = {});
    bool Listen();

private:
    void AcceptConnection();

    std::string FSocketPath;
    std::function<void()> FOnActivate;
    std::function<void(const std::vector<std::string>&)> FOnAddFiles;
    QLocalServer* FServer;
};

// The second instance's end: hands over the files to add, then sends kMsgActivateInstance.
// The first instance may still be starting, so connecting is retried for a while. False when
// nobody answered.
bool SignalRunningInstance(const std::string& socketPath,
                           const std::vector<std::string>& filesToAdd = {});

} // namespace loopconv
