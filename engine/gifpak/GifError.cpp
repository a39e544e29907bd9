/*
 * Turns giflib error codes into readable reasons, and raises the engine's conversion error with
 * the file's name in front.
 */
#include "gifpak/GifError.h"

#include "loopconv/EngineError.h"

#include <gif_lib.h>

namespace loopconv {

std::string GifErrorText(int errorCode) {
    const char* text = GifErrorString(errorCode);
    return text ? text : "The data is damaged or ends too soon";
}

void RaiseGIFError(const std::string& fileName, const std::string& reason) {
    throw EConvertError("Cannot read GIF file \"" + fileName + "\": " + reason);
}

} // namespace loopconv
