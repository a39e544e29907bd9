/*
 * Turns a giflib colour map into a 256-entry table of 0xFFRRGGBB values, with GIFMissingColor in
 * slots the map lacks; a null map gives a table of missing colours. BGRAToColor repacks an entry
 * into TColor order, with red lowest and alpha dropped: 0xFF123456 becomes 0x563412.
 */
#include "loopconv/GifColorTable.h"

#include <gif_lib.h>

#include <algorithm>

namespace loopconv {

TGIFColorTablePtr MakeGIFColorTable(const ColorMapObject* map) {
    auto table = std::make_shared<TGIFColorTable>();
    table->fill(GIFMissingColor);
    // The clamp keeps the loop inside the fixed 256-entry table whatever count the file declares.
    const int count = map && map->Colors ? std::clamp(map->ColorCount, 0, 256) : 0;
    for (int i = 0; i < count; ++i) {
        const GifColorType& c = map->Colors[i];
        (*table)[i] = 0xFF000000u | (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
    }
    return table;
}

TColor BGRAToColor(uint32_t bgra) {
    const uint32_t red = (bgra >> 16) & 0xFF, green = (bgra >> 8) & 0xFF, blue = bgra & 0xFF;
    return red | (green << 8) | (blue << 16);
}

} // namespace loopconv
