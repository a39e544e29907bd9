#pragma once

#include "loopconv/EngineError.h"

namespace loopconv {

// A failure of the encoder itself (FFmpeg, the output file), as opposed to an exception that
// a frame or progress handler threw: Start turns the first into the last error message and a
// level-0 log line, and lets the second pass to its caller.
class EEncodeError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

} // namespace loopconv
