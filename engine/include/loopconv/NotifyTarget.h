#pragma once

#include "loopconv/Export.h"
#include <cstdint>
#include <string>

namespace loopconv {

// One posted engine message. Text is the message's own copy (the error message's text), so
// a receiver never reads memory owned by the worker thread.
struct TEngineMessage {
    uint32_t Msg = 0;
    int64_t WParam = 0;
    int64_t LParam = 0;
    std::string Text;
};

// Receives the engine's posted messages. PostEngineMessage is called from the worker thread
// and must only queue the message, never block on the main thread.
class LOOPCONV_API TNotifyTarget {
public:
    virtual ~TNotifyTarget() = default;
    virtual void PostEngineMessage(const TEngineMessage& message) = 0;
};

} // namespace loopconv
