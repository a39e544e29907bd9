#include "shell/InstanceGuard.h"

#include "loopconv/Log.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace loopconv {

namespace {

constexpr int kConnectAttempts = 30;
constexpr int kConnectWaitMs = 100;
constexpr int kIoWaitMs = 1000;

// One line per file to add ("add " + the path's UTF-8 in base64, so that any character may be
// in a path), then the activation message.
constexpr const char* kAddPrefix = "add ";

QByteArray ActivateMessage() {
    return QByteArray::number(kMsgActivateInstance) + '\n';
}

QByteArray AddFileLine(const std::string& path) {
    return QByteArray(kAddPrefix) + QByteArray::fromStdString(path).toBase64() + '\n';
}

} // namespace

std::string InstanceLockPath() {
    return NamedMutexLockPath(kInstanceMutexName);
}

std::string InstanceSocketPath() {
    const std::string lock = InstanceLockPath();
    return lock.substr(0, lock.size() - 5) + ".socket"; // "....lock" -> "....socket"
}

TInstanceLock::TInstanceLock(std::string lockPath) : FLockPath(std::move(lockPath)) {}

TInstanceLock::~TInstanceLock() {
    if (FFd >= 0)
        ::close(FFd); // releases the flock
}

bool TInstanceLock::TryAcquire() {
    if (FFd >= 0)
        return true;
    const int fd = ::open(FLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A lock file we may not open (another user's, in a shared temp folder) guards nothing:
    // better a second window than a program that silently never starts.
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    FFd = fd;
    return true;
}

TInstanceServer::TInstanceServer(std::string socketPath, std::function<void()> onActivate,
                                 std::function<void(const std::vector<std::string>&)> onAddFiles)
    : FSocketPath(std::move(socketPath)), FOnActivate(std::move(onActivate)),
      FOnAddFiles(std::move(onAddFiles)), FServer(new QLocalServer(this)) {
    connect(FServer, &QLocalServer::newConnection, this, &TInstanceServer::AcceptConnection);
}

bool TInstanceServer::Listen() {
    // We hold the lock, so a socket file left there is a crashed instance's.
    QLocalServer::removeServer(QString::fromStdString(FSocketPath));
    return FServer->listen(QString::fromStdString(FSocketPath));
}

void TInstanceServer::AcceptConnection() {
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto files = std::make_shared<std::vector<std::string>>();
        const auto readLines = [this, socket, files] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine().trimmed();
                if (line.startsWith(kAddPrefix)) {
                    files->push_back(
                        QByteArray::fromBase64(line.mid(int(strlen(kAddPrefix)))).toStdString());
                } else if (line.toInt() == kMsgActivateInstance) {
                    if (!files->empty() && FOnAddFiles)
                        FOnAddFiles(*files);
                    files->clear();
                    if (FOnActivate)
                        FOnActivate();
                }
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readLines);
        readLines(); // what arrived before the connection was taken
    }
}

bool SignalRunningInstance(const std::string& socketPath,
                           const std::vector<std::string>& filesToAdd) {
    QLocalSocket socket;
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        socket.connectToServer(QString::fromStdString(socketPath));
        if (socket.waitForConnected(kIoWaitMs))
            break;
        QThread::msleep(kConnectWaitMs);
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    for (const std::string& file : filesToAdd)
        socket.write(AddFileLine(file));
    socket.write(ActivateMessage());
    const bool sent = socket.waitForBytesWritten(kIoWaitMs);
    socket.disconnectFromServer();
    return sent;
}

} // namespace loopconv
