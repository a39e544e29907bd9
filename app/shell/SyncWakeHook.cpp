#include "shell/SyncWakeHook.h"

#include "loopconv/SafeThread.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace loopconv {

TSyncWakeHook::TSyncWakeHook() {
    // Called on worker threads: queue a call into the main thread's event loop, nothing more.
    SetSynchronizeWakeHook([] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { CheckSynchronize(); }, Qt::QueuedConnection);
    });
}

TSyncWakeHook::~TSyncWakeHook() {
    SetSynchronizeWakeHook(nullptr);
}

} // namespace loopconv
