#pragma once

#include "loopconv/NotifyTarget.h"

#include <QEvent>
#include <QObject>

#include <mutex>

namespace loopconv {

// An engine message delivered to a window as a Qt event, tagged with the run it belongs to so
// that the window can drop what an earlier run still had queued.
class TEngineEvent : public QEvent {
public:
    TEngineEvent(TEngineMessage message, int runNumber);
    static QEvent::Type EventType();

    const TEngineMessage Message;
    const int RunNumber;
};

// The notification target of one run: posts every engine message to the receiver's event
// queue. PostEngineMessage runs on the worker thread and only queues.
class TQtNotifyTarget : public TNotifyTarget {
public:
    TQtNotifyTarget(QObject* receiver, int runNumber);

    void PostEngineMessage(const TEngineMessage& message) override;
    // Main thread, before the receiver goes: later messages are dropped.
    void Detach();
    int RunNumber() const { return FRunNumber; }

private:
    std::mutex FLock;
    QObject* FReceiver;
    const int FRunNumber;
};

} // namespace loopconv
