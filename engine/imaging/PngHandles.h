#pragma once

#include <png.h>

namespace loopconv {

// libpng reports errors through these callbacks, which keep the library's text and jump back
// to the setjmp of the stage that is running; C++ exceptions never cross libpng's frames.
struct TPngErrorState {
    char Message[256] = {};
    bool Truncated = false; // the data ended early
};

// Owns a png_struct with its png_info for reading or for writing.
class TPngHandle {
public:
    enum TDirection { pdRead, pdWrite };
    // Throws EConvertError when libpng cannot set up (out of memory).
    TPngHandle(TDirection direction, TPngErrorState& errors);
    ~TPngHandle();
    TPngHandle(const TPngHandle&) = delete;
    TPngHandle& operator=(const TPngHandle&) = delete;

    png_structp Png() const { return FPng; }
    png_infop Info() const { return FInfo; }

private:
    void Release();

    TDirection FDirection;
    png_structp FPng = nullptr;
    png_infop FInfo = nullptr;
};

} // namespace loopconv
