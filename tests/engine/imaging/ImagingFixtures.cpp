/*
 * Builds fixed BGRA test bitmaps, compares two bitmaps byte by byte, flattens one into packed
 * pixel values and runs shell commands for the codec tests. Every pixel is read or written through
 * ScanLine as four bytes, B, G, R and A, so byte index 3 of each pixel is the alpha that the
 * comparisons may skip.
 */
#include "ImagingFixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace imaging_test {

using loopconv::TBitmap;

TBitmap MakePattern(int width, int height) {
    TBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* pixel = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
            // Each channel mixes x and y differently, and the cast wraps values modulo 256; for
            // example x=40, y=0 gives B = 280 mod 256 = 24.
            pixel[0] = static_cast<uint8_t>(x * 7 + y * 3);
            pixel[1] = static_cast<uint8_t>(x * 13 + 50);
            pixel[2] = static_cast<uint8_t>(y * 11 + 100);
            // The +1 makes the alpha of pixel (0,0) equal to 1 rather than 0.
            pixel[3] = static_cast<uint8_t>(x * 5 + y * 17 + 1);
        }
    }
    return bitmap;
}

TBitmap MakeSmoothPicture(int width, int height) {
    TBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* pixel = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
            // std::max avoids a division by zero for a one-pixel side; with width 67, x=66 gives
            // 255*66/66 = 255 and x=0 gives 0.
            pixel[0] = static_cast<uint8_t>(255 * x / std::max(width - 1, 1));
            pixel[1] = static_cast<uint8_t>(255 * y / std::max(height - 1, 1));
            pixel[2] = static_cast<uint8_t>(128 + (x + y) % 64);
        }
    }
    // Paints a flat block of one packed colour over the gradient, so the picture also has sharp
    // edges.
    bitmap.FillRect({width / 4, height / 4, width / 2, height / 2}, 0x0000C0FF);
    return bitmap;
}

int MaxChannelDifference(const TBitmap& a, const TBitmap& b, bool withAlpha) {
    // Returns -1 rather than comparing, so it never reads past the smaller bitmap.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return -1;
    int worst = 0;
    // x counts bytes, not pixels, so x % 4 == 3 selects each alpha byte.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width() * 4; ++x)
            if (withAlpha || x % 4 != 3)
                worst = std::max(worst, std::abs(a.ScanLine(y)[x] - b.ScanLine(y)[x]));
    return worst;
}

double MeanChannelDifference(const TBitmap& a, const TBitmap& b) {
    // Sizes are not checked here, so b must be at least as large as a.
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width() * 4; ++x)
            if (x % 4 != 3)
                sum += std::abs(a.ScanLine(y)[x] - b.ScanLine(y)[x]);
    // Divides by the number of colour bytes, three per pixel, because alpha is skipped.
    return sum / (3.0 * a.Width() * a.Height());
}

bool RunCommand(const std::string& command) {
    // A nonzero exit status, or a shell that cannot be started, both count as false.
    return std::system(command.c_str()) == 0;
}

bool ToolAvailable(const std::string& tool) {
    // command -v succeeds only when the shell finds the name; all output is discarded.
    return RunCommand("command -v " + tool + " > /dev/null 2>&1");
}

std::vector<uint32_t> PixelsOf(const loopconv::TBitmap& bitmap) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            pixels.push_back(bitmap.PixelBGRA(x, y));
    return pixels;
}

} // namespace imaging_test
