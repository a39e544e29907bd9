#include "gifpak/GifSource.h"

#include "gifpak/GifError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace loopconv {

size_t TGIFMemorySource::Read(uint8_t* buffer, size_t size) {
    const size_t count = std::min(size, FSize - FPosition);
    if (count > 0)
        std::memcpy(buffer, FData + FPosition, count);
    FPosition += count;
    return count;
}

size_t TGIFSplicedSource::Read(uint8_t* buffer, size_t size) {
    const size_t fromHead = FHeadSource.Read(buffer, size);
    return fromHead + FTailSource.Read(buffer + fromHead, size - fromHead);
}

TGIFFileSource::TGIFFileSource(const std::string& fileName)
    : FFile(std::fopen(fileName.c_str(), "rb")) {
    if (!FFile)
        RaiseGIFError(fileName, std::strerror(errno));
    struct stat info {};
    if (fstat(fileno(FFile.get()), &info) != 0)
        RaiseGIFError(fileName, std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        RaiseGIFError(fileName, "not a regular file");
    FEmpty = info.st_size == 0;
}

size_t TGIFFileSource::Read(uint8_t* buffer, size_t size) {
    return std::fread(buffer, 1, size, FFile.get());
}

} // namespace loopconv
