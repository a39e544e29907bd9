#pragma once

#include "loopconv/EngineError.h"
#include "vidpak/FFHandles.h"

#include <string>

namespace loopconv {

// A failure of the merge itself. Its own type lets exceptions thrown by the caller's events
// (a cancel raised from the progress event) pass through the merge untouched.
class EMergeError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

// Throws "<what> "<file>": <FFmpeg's text for code>".
[[noreturn]] inline void ThrowMergeError(const std::string& what, const std::string& fileName,
                                         int code) {
    throw EMergeError(what + " \"" + fileName + "\": " + AVErrorText(code));
}

} // namespace loopconv
