#pragma once

#include "loopconv/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace imaging_test {

// Every pixel different in B, G, R and A, so swapped channels, flipped rows or shifted columns
// show.
loopconv::TBitmap MakePattern(int width, int height);

// Smooth gradients with a few flat blocks: what a lossy coder keeps close.
loopconv::TBitmap MakeSmoothPicture(int width, int height);

// Largest channel difference over B,G,R (and A when withAlpha); -1 when the sizes differ.
int MaxChannelDifference(const loopconv::TBitmap& a, const loopconv::TBitmap& b, bool withAlpha);
double MeanChannelDifference(const loopconv::TBitmap& a, const loopconv::TBitmap& b);

// Every pixel as 0xAARRGGBB, rows top-down.
std::vector<uint32_t> PixelsOf(const loopconv::TBitmap& bitmap);

// Runs a command line through the shell; true when it exits with 0.
bool RunCommand(const std::string& command);
bool ToolAvailable(const std::string& tool);

} // namespace imaging_test
