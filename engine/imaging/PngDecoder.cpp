/*
 * Decodes a PNG held in memory into a B,G,R,A TBitmap with libpng. PngImageSize checks the
 * signature and IHDR bytes before libpng is touched. DecodePng then runs two setjmp-guarded stages
 * on one TPngHandle: ReadHeader, then ReadPixels, which depends on the info the header stage read.
 * libpng pulls bytes through ReadFromMemory from a TPngSource cursor. A libpng error lands in the
 * shared TPngErrorState, the stage returns false, and ThrowPngError turns the error into
 * EConvertError outside libpng's frames.
 */
#include "imaging/PngDecoder.h"

#include "imaging/ByteOrder.h"
#include "imaging/PngHandles.h"
#include "loopconv/EngineError.h"

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace loopconv {

namespace {

constexpr size_t kSignatureSize = 8;
// deflate cannot expand data more than about 1032 times, so a file much smaller than its
// declared pixels is damaged; refusing it early avoids allocating for a picture that is not
// there.
constexpr uint64_t kMaxDeflateRatio = 1032;

struct TPngSource {
    const uint8_t* Data;
    size_t Size;
    size_t Position;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
    // Subtracting avoids overflow of Position + length; Position never passes Size because it only
    // advances after this check. Truncated makes the thrown text say truncated rather than
    // libpng's message.
    if (source->Size - source->Position < length) {
        static_cast<TPngErrorState*>(png_get_error_ptr(png))->Truncated = true;
        png_error(png, "the file is truncated");
    }
    std::memcpy(out, source->Data + source->Position, length);
    source->Position += length;
}

struct TPngHeader {
    png_uint_32 Width = 0;
    png_uint_32 Height = 0;
    png_size_t RowBytes = 0;
};

bool ReadHeader(png_structp png, png_infop info, TPngSource& source, TPngHeader& header) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source, ReadFromMemory);
    png_read_info(png, info);
    header.Width = png_get_image_width(png, info);
    header.Height = png_get_image_height(png, info);
    header.RowBytes = png_get_rowbytes(png, info);
    return true;
}

// Every colour type and depth becomes 8-bit B,G,R,A.
void SetTransforms(png_structp png) {
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
}

bool ReadPixels(png_structp png, png_infop info, png_bytepp rows, png_uint_32 width) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    SetTransforms(png);
    png_read_update_info(png, info);
    // Rows must match TBitmap's stride exactly, or png_read_image would write past each ScanLine;
    // width 100 needs 400 bytes.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "unexpected pixel layout");
    png_read_image(png, rows);
    return true;
}

[[noreturn]] void ThrowPngError(const TPngErrorState& errors) {
    if (errors.Truncated)
        throw EConvertError("the PNG file is truncated");
    throw EConvertError(std::string("invalid PNG data: ") + errors.Message);
}

void CheckDataCanHold(const TPngHeader& header, size_t size) {
    // One filter byte precedes each row. RowBytes 4000 and height 1000 give 4,001,000 raw bytes,
    // and 4,001,000 / 1032 = 3876, so a file under 3876 bytes is refused.
    const uint64_t rawBytes = static_cast<uint64_t>(header.RowBytes + 1) * header.Height;
    if (rawBytes / kMaxDeflateRatio > size)
        throw EConvertError("the PNG file is truncated (too small for " +
                            std::to_string(header.Width) + " x " + std::to_string(header.Height) +
                            " pixels)");
}

} // namespace

TImageSize PngImageSize(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[kSignatureSize] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < kSignatureSize || std::memcmp(data, kSignature, kSignatureSize) != 0)
        throw EConvertError("not a PNG file");
    // The 8-byte signature, IHDR's 4-byte length and 4-byte type, then width at 16 and height at
    // 20, end at byte 24.
    if (size < 24)
        throw EConvertError("the PNG file is truncated");
    if (std::memcmp(data + 12, "IHDR", 4) != 0)
        throw EConvertError("invalid PNG data: IHDR missing");
    const int64_t width = GetBE32(data + 16);
    const int64_t height = GetBE32(data + 20);
    CheckPixelBudget(width, height);
    return {static_cast<int>(width), static_cast<int>(height)};
}

TBitmap DecodePng(const uint8_t* data, size_t size) {
    // Called only for its checks, so a non-PNG or oversized picture throws before libpng is set
    // up.
    PngImageSize(data, size);
    TPngErrorState errors;
    TPngHandle handle(TPngHandle::pdRead, errors);
    TPngSource source{data, size, 0};
    TPngHeader header;
    if (!ReadHeader(handle.Png(), handle.Info(), source, header))
        ThrowPngError(errors);
    CheckPixelBudget(header.Width, header.Height);
    CheckDataCanHold(header, size);

    TBitmap bitmap(static_cast<int>(header.Width), static_cast<int>(header.Height));
    // Rows point into the bitmap, so libpng decodes in place; interlace handling needs every row
    // at once.
    std::vector<png_bytep> rows(bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y)
        rows[y] = bitmap.ScanLine(y);
    if (!ReadPixels(handle.Png(), handle.Info(), rows.data(), header.Width))
        ThrowPngError(errors);
    return bitmap;
}

} // namespace loopconv
