#pragma once

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace loopconv {

// libjpeg's error manager with a jump back to the setjmp of the stage that is running, so the
// library never calls exit() and C++ exceptions never cross its frames. The stage sets Jump;
// after a failed stage Message holds the library's text.
struct TJpegErrorState {
    jpeg_error_mgr Manager; // first: libjpeg sees only this part
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX] = {};
    bool Truncated = false; // the data ended before the picture did
};

// Fills state.Manager and returns it for the err field of a libjpeg object.
jpeg_error_mgr* InitJpegErrors(TJpegErrorState& state);

} // namespace loopconv
