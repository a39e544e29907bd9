#pragma once

#include <QIcon>

namespace loopconv {

// The row icons of the task list (`ImageList1`), drawn in code at 16 x 16 and at twice that
// for dense screens.
enum TTaskIconIndex {
    tiConverting = 0,
    tiFailed = 1,
    tiDone = 2,
    tiGif = 3,
    tiBmp = 4,
    tiJpeg = 5,
    tiPng = 6,
};
inline constexpr int kTaskIconCount = 7;

// The icon of an index; a null icon for any index outside 0..6.
QIcon TaskIcon(int index);

} // namespace loopconv
