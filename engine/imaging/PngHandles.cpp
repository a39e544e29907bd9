/*
 * Owns a libpng read or write struct and its info struct. Its error callback copies libpng's text
 * into the caller's TPngErrorState and jumps back to the running stage's setjmp.
 */
#include "imaging/PngHandles.h"

#include "loopconv/EngineError.h"

#include <cstdio>

namespace loopconv {

namespace {

void StoreErrorAndJump(png_structp png, png_const_charp message) {
    auto* errors = static_cast<TPngErrorState*>(png_get_error_ptr(png));
    // Messages longer than 255 characters are cut, keeping the NUL terminator.
    std::snprintf(errors->Message, sizeof errors->Message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings (unknown chunks, bad ancillary CRCs) leave a picture usable.
void IgnoreWarning(png_structp, png_const_charp) {}

} // namespace

TPngHandle::TPngHandle(TDirection direction, TPngErrorState& errors) : FDirection(direction) {
    FPng = direction == pdRead ? png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors,
                                                        StoreErrorAndJump, IgnoreWarning)
                               : png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors,
                                                         StoreErrorAndJump, IgnoreWarning);
    if (FPng)
        FInfo = png_create_info_struct(FPng);
    // The destructor does not run when the constructor throws, so the partial setup is freed here.
    if (!FPng || !FInfo) {
        Release();
        throw EConvertError("out of memory for the PNG library");
    }
}

TPngHandle::~TPngHandle() {
    Release();
}

void TPngHandle::Release() {
    // Read and write structs need their matching destroy call, chosen by the stored direction.
    if (FDirection == pdRead)
        png_destroy_read_struct(&FPng, &FInfo, nullptr);
    else
        png_destroy_write_struct(&FPng, &FInfo);
}

} // namespace loopconv
