#include "imaging/PngEncoder.h"

#include "imaging/PaletteBuilder.h"
#include "imaging/PngHandles.h"
#include "loopconv/EngineError.h"

#include <csetjmp>
#include <cstring>
#include <new>
#include <string>

namespace loopconv {

namespace {

// Measured on frames of animated GIFs against the PNG writer of FFmpeg (zlib level 6, no
// filter), one frame on one core each: flat palette colours compress best unfiltered, where
// any prediction breaks the repeats deflate finds; level 5 takes about 0.7 of the time for
// about 1.07 of the bytes (level 4: 0.6 of the time but 1.12 of the bytes; level 6: the same
// time). FFmpeg encodes frames in parallel, so sequences go through TBackgroundFileWriter.
constexpr int kTrueColourLevel = 5;
constexpr int kTrueColourFilters = PNG_FILTER_NONE;
// Indexed frames, measured the same way: level 5 unfiltered takes 0.3 to 0.8 of FFmpeg's
// time for 0.45 to 0.8 of its bytes (1.12 on one large dithered photo). Level 4 saves up to
// a quarter of the time for up to 5 % more bytes; level 6 saves 0 to 20 % of the bytes for
// up to half again the time; Z_FILTERED and row filters only add bytes. Indices packed below
// 8 bits save a quarter of the time and a sixth to a third of the bytes.
constexpr int kIndexedLevel = 5;
constexpr int kIndexedFilters = PNG_FILTER_NONE;
// Fewer, larger IDAT chunks.
constexpr size_t kPngCompressionBuffer = 1 << 17;

struct TPngRowSource {
    TPixelSource Pixels;
    TPaletteBuilder* Palette; // null: RGB or RGBA samples
    uint8_t* RowBuffer;       // one output row
};

bool TryAppend(std::vector<uint8_t>& out, const uint8_t* data, size_t length) noexcept {
    try {
        out.insert(out.end(), data, data + length);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void AppendBytes(png_structp png, png_bytep data, size_t length) {
    if (!TryAppend(*static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png)), data, length))
        png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

inline uint32_t SwapRedBlue(uint32_t bgra) {
    return (bgra & 0xFF00FF00u) | ((bgra >> 16) & 0xFFu) | ((bgra & 0xFFu) << 16);
}

void BgraToRgb(const uint8_t* from, uint8_t* to, int width) {
    for (int x = 0; x < width; ++x, from += 4, to += 3) {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
    }
}

void BgraToRgba(const uint8_t* from, uint8_t* to, int width) {
    for (int x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, from + x * 4, 4);
        pixel = SwapRedBlue(pixel);
        std::memcpy(to + x * 4, &pixel, 4);
    }
}

void BgraToRgbaMasked(const uint8_t* from, const uint8_t* mask, uint8_t* to, int width) {
    for (int x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, from + x * 4, 4);
        pixel = (SwapRedBlue(pixel) & 0x00FFFFFFu) | (mask[x] ? 0u : 0xFF000000u);
        std::memcpy(to + x * 4, &pixel, 4);
    }
}

const uint8_t* ConvertRow(const TPngRowSource& source, int y) {
    const TPixelSource& pixels = source.Pixels;
    if (source.Palette) {
        source.Palette->MapRow(pixels, y, source.RowBuffer);
        return source.RowBuffer;
    }
    const uint8_t* from = pixels.Bitmap->ScanLine(y);
    const int width = pixels.Bitmap->Width();
    switch (pixels.Alpha) {
    case asNone:
        BgraToRgb(from, source.RowBuffer, width);
        break;
    case asMask:
        BgraToRgbaMasked(from, pixels.Mask->ScanLine(y), source.RowBuffer, width);
        break;
    case asBitmap:
        BgraToRgba(from, source.RowBuffer, width);
        break;
    }
    return source.RowBuffer;
}

// The smallest depth that holds every index; libpng packs the one-byte indices we hand it.
int IndexBitDepth(int colours) {
    if (colours <= 2)
        return 1;
    if (colours <= 4)
        return 2;
    return colours <= 16 ? 4 : 8;
}

void SetIndexedHeader(png_structp png, png_infop info, const TBitmap& bitmap,
                      const TPaletteBuilder& palette) {
    png_color colours[TPaletteBuilder::kMaxColors];
    png_byte alphas[TPaletteBuilder::kMaxColors];
    for (int i = 0; i < palette.Size(); ++i) {
        const uint32_t colour = palette.Colors()[i];
        colours[i] = {static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                      static_cast<png_byte>(colour)};
        alphas[i] = static_cast<png_byte>(colour >> 24);
    }
    png_set_IHDR(png, info, bitmap.Width(), bitmap.Height(), IndexBitDepth(palette.Size()),
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, palette.Size());
    if (palette.TranslucentCount() > 0)
        png_set_tRNS(png, info, alphas, palette.TranslucentCount(), nullptr);
    png_set_compression_level(png, kIndexedLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kIndexedFilters);
}

void SetTrueColourHeader(png_structp png, png_infop info, const TPngRowSource& source) {
    const TBitmap& bitmap = *source.Pixels.Bitmap;
    png_set_IHDR(png, info, bitmap.Width(), bitmap.Height(), 8,
                 source.Pixels.Alpha == asNone ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, kTrueColourLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kTrueColourFilters);
}

// Only plain C state lives between setjmp and libpng's jump back.
bool WritePng(png_structp png, png_infop info, const TPngRowSource& source,
              std::vector<uint8_t>& out) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    const TBitmap& bitmap = *source.Pixels.Bitmap;
    png_set_write_fn(png, &out, AppendBytes, FlushNothing);
    if (source.Palette)
        SetIndexedHeader(png, info, bitmap, *source.Palette);
    else
        SetTrueColourHeader(png, info, source);
    png_set_compression_buffer_size(png, kPngCompressionBuffer);
    png_write_info(png, info);
    png_set_packing(png);
    for (int y = 0; y < bitmap.Height(); ++y)
        png_write_row(png, ConvertRow(source, y));
    png_write_end(png, nullptr);
    return true;
}

std::vector<uint8_t> EncodeRows(const TBitmap& bitmap, const TMask* mask, TAlphaSource alpha) {
    if (bitmap.Empty())
        throw EConvertError("Cannot write an empty picture as PNG");
    if (mask && (mask->Width() != bitmap.Width() || mask->Height() != bitmap.Height()))
        throw EConvertError("The PNG transparency mask does not match the picture size");
    const TPixelSource pixels{&bitmap, mask, alpha};
    // An indexed picture holds the same pixels in a quarter of the samples, so deflate has
    // far less to do; composed GIF frames nearly always fit.
    TPaletteBuilder palette;
    const bool indexed = palette.Build(pixels);
    std::vector<uint8_t> row(static_cast<size_t>(bitmap.Width()) * 4);
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(bitmap.Width()) * bitmap.Height() / (indexed ? 8 : 2) + 1024);
    TPngErrorState errors;
    TPngHandle handle(TPngHandle::pdWrite, errors);
    if (!WritePng(handle.Png(), handle.Info(), {pixels, indexed ? &palette : nullptr, row.data()},
                  out))
        throw EConvertError(std::string("PNG encoder: ") + errors.Message);
    return out;
}

} // namespace

std::vector<uint8_t> EncodePng(const TBitmap& bitmap, const TMask* mask) {
    return EncodeRows(bitmap, mask, mask ? asMask : asNone);
}

std::vector<uint8_t> EncodePngWithAlpha(const TBitmap& bitmap) {
    return EncodeRows(bitmap, nullptr, asBitmap);
}

} // namespace loopconv
