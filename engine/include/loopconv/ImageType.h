#pragma once

#include "loopconv/Export.h"
#include <string>

namespace loopconv {

// Image kinds by content, as the task model and the worker pick a job by them.
enum TImageKind : int {
    ikUnknown = 0,
    ikBMP = 1,
    ikJPEG = 2,
    ikPNG = 5,
    ikGIF = 6,
};

// Sniffs the first bytes of the file; ikUnknown when it cannot be read or is none of these.
LOOPCONV_API int ImageType(const std::string& fileName);
LOOPCONV_API int ImageTypeOfBytes(const unsigned char* data, size_t size);

} // namespace loopconv
