#include "imaging/JpegEncoder.h"

#include "imaging/JpegErrors.h"
#include "loopconv/EngineError.h"

#include <algorithm>
#include <jerror.h>
#include <new>
#include <string>

namespace loopconv {

namespace {

// From this quality on, colour detail is kept at full resolution: flat-colour animation
// frames otherwise show chroma fringes along every edge, which is what a high setting is
// meant to avoid.
constexpr int kFullChromaQuality = 90;

struct TJpegCompressor {
    jpeg_compress_struct Info{};
    TJpegErrorState Errors;
    TJpegCompressor() { Info.err = InitJpegErrors(Errors); }
    ~TJpegCompressor() { jpeg_destroy_compress(&Info); }
    TJpegCompressor(const TJpegCompressor&) = delete;
    TJpegCompressor& operator=(const TJpegCompressor&) = delete;
};

// Compressed bytes go straight into a vector that grows as needed.
struct TVectorDestination {
    jpeg_destination_mgr Base; // first: libjpeg sees only this part
    std::vector<uint8_t>* Out;
};

bool TryResize(std::vector<uint8_t>& out, size_t size) noexcept {
    try {
        out.resize(size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void InitDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<TVectorDestination*>(cinfo->dest);
    dest->Base.next_output_byte = dest->Out->data();
    dest->Base.free_in_buffer = dest->Out->size();
}

boolean GrowDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<TVectorDestination*>(cinfo->dest);
    const size_t used = dest->Out->size();
    if (!TryResize(*dest->Out, used * 2))
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    dest->Base.next_output_byte = dest->Out->data() + used;
    dest->Base.free_in_buffer = dest->Out->size() - used;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<TVectorDestination*>(cinfo->dest);
    dest->Out->resize(dest->Out->size() - dest->Base.free_in_buffer);
}

void SetVectorDestination(j_compress_ptr cinfo, std::vector<uint8_t>& out) {
    auto* dest = static_cast<TVectorDestination*>(cinfo->mem->alloc_small(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(TVectorDestination)));
    dest->Base.init_destination = InitDestination;
    dest->Base.empty_output_buffer = GrowDestination;
    dest->Base.term_destination = TermDestination;
    dest->Out = &out;
    cinfo->dest = &dest->Base;
}

void SetParameters(j_compress_ptr cinfo, int width, int height, int quality) {
    cinfo->image_width = static_cast<JDIMENSION>(width);
    cinfo->image_height = static_cast<JDIMENSION>(height);
    cinfo->input_components = 4;
    cinfo->in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    // Standard Huffman tables: fitted ones save about a tenth of the bytes but more than double
    // the encoding time, which would fall behind FFmpeg's JPEG writer.
    if (quality >= kFullChromaQuality) {
        cinfo->comp_info[0].h_samp_factor = 1;
        cinfo->comp_info[0].v_samp_factor = 1;
    }
}

// Only plain C state lives between setjmp and libjpeg's jump back.
bool Compress(TJpegCompressor& compressor, const TBitmap& bitmap, int quality, JSAMPARRAY rows,
              std::vector<uint8_t>& out) {
    j_compress_ptr cinfo = &compressor.Info;
    if (setjmp(compressor.Errors.Jump))
        return false;
    jpeg_create_compress(cinfo);
    SetVectorDestination(cinfo, out);
    SetParameters(cinfo, bitmap.Width(), bitmap.Height(), quality);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height)
        jpeg_write_scanlines(cinfo, rows + cinfo->next_scanline,
                             cinfo->image_height - cinfo->next_scanline);
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

std::vector<uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality) {
    if (bitmap.Empty())
        throw EConvertError("Cannot write an empty picture as JPEG");
    std::vector<JSAMPROW> rows(bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y)
        rows[y] = const_cast<JSAMPROW>(bitmap.ScanLine(y)); // libjpeg only reads the rows
    std::vector<uint8_t> out(static_cast<size_t>(bitmap.Width()) * bitmap.Height() / 4 + 16384);
    TJpegCompressor compressor;
    if (!Compress(compressor, bitmap, std::clamp(quality, 1, 100), rows.data(), out))
        throw EConvertError(std::string("JPEG encoder: ") + compressor.Errors.Message);
    return out;
}

} // namespace loopconv
