#pragma once

#include <bitset>

namespace loopconv {

// How a drawing surface should show the image. This layer paints nothing itself (the preview
// player drives frames by its timer and the compositor draws them), so the options are kept
// for the drawing side to read; callers only ever switch off gdoSelfPaint.
enum class TGIFDrawOption : int {
    gdoSelfPaint = 0,   // the image would repaint its surface as it animates
    gdoTransparent = 1, // transparent pixels let the surface show through
    gdoLoop = 2,        // the animation starts over after the last frame
    gdoLoopForever = 3, // ignore the file's loop count
    gdoClearOnLoop = 4, // restore the background before the first frame of each pass
    gdoDither = 5,
    gdoStretch = 6,
    gdoKeepAspect = 7,
    gdoCenter = 8,
    gdoTile = 9,
    gdoBackground = 10, // fill uncovered parts of the surface with the background colour
};

inline constexpr int GIFDrawOptionCount = 11;
using TGIFDrawOptions = std::bitset<GIFDrawOptionCount>;

inline constexpr size_t DrawOptionBit(TGIFDrawOption option) {
    return static_cast<size_t>(option);
}

// What a fresh image starts with.
inline TGIFDrawOptions DefaultGIFDrawOptions() {
    TGIFDrawOptions options;
    for (TGIFDrawOption option :
         {TGIFDrawOption::gdoSelfPaint, TGIFDrawOption::gdoTransparent, TGIFDrawOption::gdoLoop,
          TGIFDrawOption::gdoLoopForever, TGIFDrawOption::gdoClearOnLoop})
        options.set(DrawOptionBit(option));
    return options;
}

} // namespace loopconv
