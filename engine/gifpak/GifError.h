#pragma once

#include <string>

namespace loopconv {

// giflib's text for an error code; a plain reason for codes it has none for (some of its
// read failures leave the code unset).
std::string GifErrorText(int errorCode);

// Throws EConvertError: "Cannot read GIF file "<fileName>": <reason>".
[[noreturn]] void RaiseGIFError(const std::string& fileName, const std::string& reason);

} // namespace loopconv
