/*
 * Wraps engine messages as Qt events and posts them from the worker thread to a receiver object.
 * The lock makes Detach and a post exclusive, so once Detach returns no further event reaches that
 * receiver.
 */
#include "shell/EngineEvents.h"

#include <QCoreApplication>

#include <utility>

namespace loopconv {

TEngineEvent::TEngineEvent(TEngineMessage message, int runNumber)
    : QEvent(EventType()), Message(std::move(message)), RunNumber(runNumber) {}

QEvent::Type TEngineEvent::EventType() {
    // The static local registers the type once, on first use; every later call returns that same
    // type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

TQtNotifyTarget::TQtNotifyTarget(QObject* receiver, int runNumber)
    : FReceiver(receiver), FRunNumber(runNumber) {}

void TQtNotifyTarget::PostEngineMessage(const TEngineMessage& message) {
    std::lock_guard guard(FLock);
    if (FReceiver)
        QCoreApplication::postEvent(FReceiver, new TEngineEvent(message, FRunNumber));
}

void TQtNotifyTarget::Detach() {
    std::lock_guard guard(FLock);
    FReceiver = nullptr;
}

} // namespace loopconv
