#pragma once

#include "loopconv/Bitmap.h"
#include "loopconv/Export.h"

namespace loopconv {

// Stretches src over the whole of dst (already sized; aspect ratio not kept), alpha included,
// with bilinear filtering, which also averages properly when shrinking. A same-size call is a
// plain copy; an empty src leaves dst opaque black. Throws EConvertError when the scaler
// cannot be set up. Safe to call from several threads at once.
LOOPCONV_API void StretchBitmap(const TBitmap& src, TBitmap& dst);

} // namespace loopconv
