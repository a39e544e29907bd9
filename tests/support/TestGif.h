#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A GIF described frame by frame, written with giflib's encoder.
struct TTestFrame {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Indices;       // Width x Height palette indices, row by row
    std::vector<uint32_t> LocalPalette; // 0xRRGGBB; empty = use the global palette
    int DelayCs = 10;
    int Disposal = 0;
    int TransparentIndex = -1;
    bool Interlace = false;
    bool WithControlBlock = true; // false: no graphic control extension at all
};

struct TTestGif {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> GlobalPalette; // 0xRRGGBB; empty = no global colour table
    int BackgroundIndex = 0;
    std::vector<TTestFrame> Frames;
};

// A frame of one colour index covering (left, top, width, height).
TTestFrame SolidFrame(int left, int top, int width, int height, uint8_t index, int delayCs = 10);

std::vector<uint8_t> EncodeTestGif(const TTestGif& gif);
void WriteTestGif(const std::string& path, const TTestGif& gif);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);
// The names of a folder's entries, sorted.
std::vector<std::string> FilesIn(const std::string& folder);

// A fresh folder under the system temp folder, removed with its contents at the end.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::string& Path() const { return FPath; } // ends with '/'
    std::string File(const std::string& name) const { return FPath + name; }

private:
    std::string FPath;
};

} // namespace testing_support
