#include "imaging/JpegDecoder.h"

#include "imaging/JpegErrors.h"
#include "loopconv/EngineError.h"

#include <string>
#include <vector>

namespace loopconv {

namespace {

struct TJpegDecompressor {
    jpeg_decompress_struct Info{};
    TJpegErrorState Errors;
    TJpegDecompressor() { Info.err = InitJpegErrors(Errors); }
    ~TJpegDecompressor() { jpeg_destroy_decompress(&Info); }
    TJpegDecompressor(const TJpegDecompressor&) = delete;
    TJpegDecompressor& operator=(const TJpegDecompressor&) = delete;
};

// Like libjpeg's memory source, it ends the data with an end marker, but silently: a file
// that only lacks its end marker is complete, and one cut inside its data still fails, on
// the decoder's own warning that the data segment ended early. Exhausted tells the two
// kinds of failure apart.
struct TMemorySource {
    jpeg_source_mgr Base; // first: libjpeg sees only this part
    bool Exhausted;
};

const JOCTET kEndMarker[] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean SupplyEndMarker(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<TMemorySource*>(cinfo->src);
    source->Exhausted = true;
    source->Base.next_input_byte = kEndMarker;
    source->Base.bytes_in_buffer = sizeof kEndMarker;
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
    jpeg_source_mgr* source = cinfo->src;
    while (count > static_cast<long>(source->bytes_in_buffer)) {
        count -= static_cast<long>(source->bytes_in_buffer);
        SupplyEndMarker(cinfo);
    }
    if (count > 0) {
        source->next_input_byte += count;
        source->bytes_in_buffer -= count;
    }
}

void SetMemorySource(j_decompress_ptr cinfo, TMemorySource& source, const uint8_t* data,
                     size_t size) {
    source.Base.next_input_byte = data;
    source.Base.bytes_in_buffer = size;
    source.Base.init_source = InitSource;
    source.Base.fill_input_buffer = SupplyEndMarker;
    source.Base.skip_input_data = SkipInput;
    source.Base.resync_to_restart = jpeg_resync_to_restart;
    source.Base.term_source = TermSource;
    source.Exhausted = false;
    cinfo->src = &source.Base;
}

// Each stage below keeps only plain C state between its setjmp and libjpeg's jump back.

bool ReadHeaderFromMemory(TJpegDecompressor& decompressor, TMemorySource& source,
                          const uint8_t* data, size_t size) {
    if (setjmp(decompressor.Errors.Jump))
        return false;
    jpeg_create_decompress(&decompressor.Info);
    SetMemorySource(&decompressor.Info, source, data, size);
    jpeg_read_header(&decompressor.Info, TRUE);
    return true;
}

bool ReadHeaderFromFile(TJpegDecompressor& decompressor, std::FILE* file) {
    if (setjmp(decompressor.Errors.Jump))
        return false;
    jpeg_create_decompress(&decompressor.Info);
    jpeg_stdio_src(&decompressor.Info, file);
    jpeg_read_header(&decompressor.Info, TRUE);
    return true;
}

bool IsCmyk(const jpeg_decompress_struct& info) {
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// CMYK pictures decode into the B,G,R,A rows as C,M,Y,K and are converted in place after.
bool ReadPixels(TJpegDecompressor& decompressor, JSAMPARRAY rows) {
    j_decompress_ptr cinfo = &decompressor.Info;
    if (setjmp(decompressor.Errors.Jump))
        return false;
    cinfo->out_color_space = IsCmyk(*cinfo) ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(cinfo);
    while (cinfo->output_scanline < cinfo->output_height)
        jpeg_read_scanlines(cinfo, rows + cinfo->output_scanline,
                            cinfo->output_height - cinfo->output_scanline);
    // The end of the file is not read: a picture complete up to a missing end marker is kept.
    // Scans a progressive file lacks at its end only lower the picture's quality.
    return true;
}

// Adobe's writers store the inks inverted (255 = no ink), which their marker tells.
void CmykToBgra(TBitmap& bitmap, bool inverted) {
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* pixel = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x, pixel += 4) {
            const unsigned c = inverted ? pixel[0] : 255 - pixel[0];
            const unsigned m = inverted ? pixel[1] : 255 - pixel[1];
            const unsigned yellow = inverted ? pixel[2] : 255 - pixel[2];
            const unsigned k = inverted ? pixel[3] : 255 - pixel[3];
            pixel[0] = static_cast<uint8_t>((yellow * k + 127) / 255);
            pixel[1] = static_cast<uint8_t>((m * k + 127) / 255);
            pixel[2] = static_cast<uint8_t>((c * k + 127) / 255);
            pixel[3] = 255;
        }
    }
}

[[noreturn]] void ThrowJpegError(const TJpegErrorState& errors, bool exhausted = false) {
    if (errors.Truncated || exhausted)
        throw EConvertError("the JPEG file is truncated");
    throw EConvertError(std::string("invalid JPEG data: ") + errors.Message);
}

} // namespace

TImageSize JpegImageSize(std::FILE* file) {
    TJpegDecompressor decompressor;
    if (!ReadHeaderFromFile(decompressor, file))
        ThrowJpegError(decompressor.Errors);
    const jpeg_decompress_struct& info = decompressor.Info;
    CheckPixelBudget(info.image_width, info.image_height);
    return {static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
}

TBitmap DecodeJpeg(const uint8_t* data, size_t size) {
    TJpegDecompressor decompressor;
    TMemorySource source{};
    if (!ReadHeaderFromMemory(decompressor, source, data, size))
        ThrowJpegError(decompressor.Errors, source.Exhausted);
    const jpeg_decompress_struct& info = decompressor.Info;
    CheckPixelBudget(info.image_width, info.image_height);

    TBitmap bitmap(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
    std::vector<JSAMPROW> rows(bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y)
        rows[y] = bitmap.ScanLine(y);
    if (!ReadPixels(decompressor, rows.data()))
        ThrowJpegError(decompressor.Errors, source.Exhausted);
    if (IsCmyk(info))
        CmykToBgra(bitmap, info.saw_Adobe_marker);
    return bitmap;
}

} // namespace loopconv
