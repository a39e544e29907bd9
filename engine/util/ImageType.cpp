/*
 * Picks an image kind from the magic bytes at the start of the data. ImageType reads at most 16
 * bytes through OpenInputFile, so it never waits on a FIFO or a device.
 */
#include "loopconv/ImageType.h"

#include "loopconv/InputFile.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace loopconv {

int ImageTypeOfBytes(const unsigned char* data, size_t size) {
    auto startsWith = [&](const char* magic, size_t length) {
        return size >= length && std::memcmp(data, magic, length) == 0;
    };
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6))
        return ikGIF;
    if (startsWith("\x89PNG\r\n\x1a\n", 8))
        return ikPNG;
    if (startsWith("\xFF\xD8\xFF", 3))
        return ikJPEG;
    // Two letters alone match too easily, so a BMP also needs at least its 14-byte file header.
    if (startsWith("BM", 2) && size >= 14)
        return ikBMP;
    return ikUnknown;
}

int ImageType(const std::string& fileName) {
    // Never blocks: a FIFO or a device is unknown, not waited for.
    const TInputFile file = OpenInputFile(fileName);
    if (!file)
        return ikUnknown;
    unsigned char header[16] = {};
    // Only the bytes actually read are passed on, so a short file can never match on the zero
    // padding.
    const size_t read = std::fread(header, 1, sizeof header, file.get());
    return ImageTypeOfBytes(header, read);
}

} // namespace loopconv
