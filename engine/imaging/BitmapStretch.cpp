/*
 * Resizes one BGRA bitmap into another. Empty and same-size cases are handled directly, and other
 * sizes go through a libswscale bilinear scaler that each thread keeps and reuses while the sizes
 * repeat.
 */
#include "loopconv/BitmapStretch.h"

#include "loopconv/EngineError.h"

#include <cstring>
#include <memory>
#include <string>

extern "C" {
#include <libswscale/swscale.h>
}

namespace loopconv {

namespace {

struct TSwsContextDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
using TSwsContextPtr = std::unique_ptr<SwsContext, TSwsContextDeleter>;

std::string SizeText(const TBitmap& bitmap) {
    return std::to_string(bitmap.Width()) + " x " + std::to_string(bitmap.Height());
}

// Still sources are stretched once per output frame at the same sizes, so each thread keeps
// its last scaler.
SwsContext* ScalerFor(const TBitmap& src, const TBitmap& dst) {
    thread_local TSwsContextPtr cached;
    // sws_getCachedContext frees the context it is given whenever it returns another one.
    cached.reset(sws_getCachedContext(cached.release(), src.Width(), src.Height(), AV_PIX_FMT_BGRA,
                                      dst.Width(), dst.Height(), AV_PIX_FMT_BGRA, SWS_BILINEAR,
                                      nullptr, nullptr, nullptr));
    return cached.get();
}

} // namespace

void StretchBitmap(const TBitmap& src, TBitmap& dst) {
    if (dst.Empty())
        return;
    if (src.Empty()) {
        // An empty source gives an all-zero destination.
        dst.Fill(0);
        return;
    }
    if (src.Width() == dst.Width() && src.Height() == dst.Height()) {
        // At the same size the pixel block is copied directly, with no scaler.
        std::memcpy(dst.Bits(), src.Bits(), static_cast<size_t>(src.Stride()) * src.Height());
        return;
    }
    const std::string failure =
        "Cannot stretch a picture of " + SizeText(src) + " to " + SizeText(dst);
    SwsContext* scaler = ScalerFor(src, dst);
    if (!scaler)
        throw EConvertError(failure);
    const uint8_t* const srcPlanes[] = {src.Bits()};
    const int srcStrides[] = {src.Stride()};
    uint8_t* const dstPlanes[] = {dst.Bits()};
    const int dstStrides[] = {dst.Stride()};
    // sws_scale returns the number of output rows written, and 0 or less is treated as failure.
    if (sws_scale(scaler, srcPlanes, srcStrides, 0, src.Height(), dstPlanes, dstStrides) <= 0)
        throw EConvertError(failure);
}

} // namespace loopconv
