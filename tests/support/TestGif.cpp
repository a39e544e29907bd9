/*
 * Builds small GIF files in memory for tests, from frame-by-frame descriptions, using giflib's
 * encoder. EncodeTestGif opens an encoder whose output callback appends to a byte vector. It then
 * writes the screen descriptor with an optional global colour table, and passes each frame to
 * PutFrame. PutFrame writes an optional graphic control extension, an image descriptor with an
 * optional local table, and then the pixel rows. The remaining helpers read and write whole files,
 * list folders, and own a temporary folder that is deleted together with its contents.
 */
#include "TestGif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace testing_support {

namespace {

struct TMemoryWriter {
    std::vector<uint8_t> Bytes;
};

// giflib calls this for each chunk of output, with UserData set to the writer given to EGifOpen,
// so the chunks collect in order; returning length reports that the whole chunk was taken.
int WriteToMemory(GifFileType* file, const GifByteType* data, int length) {
    auto* writer = static_cast<TMemoryWriter*>(file->UserData);
    writer->Bytes.insert(writer->Bytes.end(), data, data + length);
    return length;
}

struct TColorMapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using TColorMap = std::unique_ptr<ColorMapObject, TColorMapDeleter>;

// The table size is rounded up to a power of two with a minimum of 2, so 1 colour gives 2 entries,
// 3 gives 4 and 5 gives 8; the padding entries are black, and an empty palette gives null, which
// means no table at all.
TColorMap MakeColorMap(const std::vector<uint32_t>& palette) {
    if (palette.empty())
        return nullptr;
    int size = 2;
    while (size < static_cast<int>(palette.size()))
        size *= 2;
    TColorMap map(GifMakeMapObject(size, nullptr));
    for (int i = 0; i < size; ++i) {
        const uint32_t rgb = i < static_cast<int>(palette.size()) ? palette[i] : 0;
        map->Colors[i] = {static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                          static_cast<GifByteType>(rgb)};
    }
    return map;
}

// Turns giflib's error return into an exception naming the stage and giving giflib's error text.
void Check(int result, GifFileType* file, const char* what) {
    if (result == GIF_ERROR)
        throw std::runtime_error(std::string(what) + ": " + GifErrorString(file->Error));
}

void PutControlBlock(GifFileType* file, const TTestFrame& frame) {
    GraphicsControlBlock block{};
    block.DisposalMode = frame.Disposal;
    block.DelayTime = frame.DelayCs;
    block.TransparentColor = frame.TransparentIndex;
    GifByteType bytes[4];
    const size_t length = EGifGCBToExtension(&block, bytes);
    Check(EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), bytes), file,
          "control block");
}

void PutFrame(GifFileType* file, const TTestFrame& frame) {
    if (frame.WithControlBlock)
        PutControlBlock(file, frame);
    TColorMap local = MakeColorMap(frame.LocalPalette);
    // giflib keeps the previous frame's local map otherwise and leaks it.
    if (!local && file->Image.ColorMap) {
        GifFreeMapObject(file->Image.ColorMap);
        file->Image.ColorMap = nullptr;
    }
    Check(EGifPutImageDesc(file, frame.Left, frame.Top, frame.Width, frame.Height, frame.Interlace,
                           local.get()),
          file, "image descriptor");
    std::vector<GifPixelType> row(static_cast<size_t>(frame.Width));
    // giflib writes rows in the order given; an interlaced frame expects the four passes.
    std::vector<int> order;
    if (frame.Interlace) {
        // Pass order for Height 5 traced: pass 0 gives row 0, pass 1 gives row 4, pass 2 gives row
        // 2, pass 3 gives rows 1 and 3, so the rows go out as 0,4,2,1,3.
        const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = starts[pass]; y < frame.Height; y += steps[pass])
                order.push_back(y);
    } else {
        for (int y = 0; y < frame.Height; ++y)
            order.push_back(y);
    }
    for (int y : order) {
        for (int x = 0; x < frame.Width; ++x)
            row[x] = frame.Indices[static_cast<size_t>(y) * frame.Width + x];
        Check(EGifPutLine(file, row.data(), frame.Width), file, "pixels");
    }
}

} // namespace

TTestFrame SolidFrame(int left, int top, int width, int height, uint8_t index, int delayCs) {
    TTestFrame frame;
    frame.Left = left;
    frame.Top = top;
    frame.Width = width;
    frame.Height = height;
    frame.Indices.assign(static_cast<size_t>(width) * height, index);
    frame.DelayCs = delayCs;
    return frame;
}

std::vector<uint8_t> EncodeTestGif(const TTestGif& gif) {
    TMemoryWriter writer;
    int error = 0;
    GifFileType* file = EGifOpen(&writer, WriteToMemory, &error);
    if (!file)
        throw std::runtime_error("EGifOpen failed");
    // Asks for the GIF89 header, which the graphic control extensions belong to.
    EGifSetGifVersion(file, true);
    TColorMap global = MakeColorMap(gif.GlobalPalette);
    try {
        Check(EGifPutScreenDesc(file, gif.Width, gif.Height, 8, gif.BackgroundIndex, global.get()),
              file, "screen");
        for (const auto& frame : gif.Frames)
            PutFrame(file, frame);
    } catch (...) {
        EGifCloseFile(file, &error);
        throw;
    }
    // Closing writes the trailer through the callback, so Bytes is complete only after this
    // succeeds.
    if (EGifCloseFile(file, &error) == GIF_ERROR)
        throw std::runtime_error("EGifCloseFile failed");
    return writer.Bytes;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void WriteTestGif(const std::string& path, const TTestGif& gif) {
    WriteBytes(path, EncodeTestGif(gif));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector rather than an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Only bare names are kept, sorted so that tests can compare listings in a fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

TTempDir::TTempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "loopcast-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, so pattern then holds the real folder
    // name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    FPath = pattern + "/";
}

TTempDir::~TTempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::filesystem::remove_all(FPath, ec);
}

} // namespace testing_support
