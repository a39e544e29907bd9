/*
 * Supplies GIF bytes in two ways: byte stores that read at any offset, from an open file or an
 * in-memory copy, and a sequential source that walks a store from its start through a 64 KiB
 * buffer. The source's Read takes bytes from that buffer, and Refill fetches the next range with
 * the store's ReadAt, so giflib's many small reads reach the store once per chunk.
 */
#include "gifpak/GifSource.h"

#include "gifpak/GifError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace loopconv {

TGIFFileStore::TGIFFileStore(const std::string& fileName)
    : FHandle(open(fileName.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (FHandle < 0)
        RaiseGIFError(fileName, std::strerror(errno));
    struct stat info {};
    const bool known = fstat(FHandle, &info) == 0;
    // The reason is taken before close, because close may change errno.
    const std::string reason = known ? "not a regular file" : std::strerror(errno);
    if (!known || !S_ISREG(info.st_mode)) {
        close(FHandle);
        RaiseGIFError(fileName, reason);
    }
    FSize = info.st_size;
}

TGIFFileStore::~TGIFFileStore() {
    close(FHandle);
}

bool TGIFFileStore::ReadAt(int64_t offset, uint8_t* buffer, size_t size) const {
    while (size > 0) {
        const ssize_t count = pread(FHandle, buffer, size, offset);
        // An interrupted read is retried. A return of 0, such as when the file shrank, fails the
        // whole read like an error.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        buffer += count;
        offset += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

bool TGIFMemoryStore::ReadAt(int64_t offset, uint8_t* buffer, size_t size) const {
    // offset is checked against Size() before Size() - offset is taken, so the subtraction never
    // goes negative; e.g. Size 10 and offset 8 allow a size of up to 2.
    if (offset < 0 || offset > Size() || size > static_cast<size_t>(Size() - offset))
        return false;
    if (size > 0)
        std::memcpy(buffer, FBytes.data() + offset, size);
    return true;
}

// giflib asks for a byte or a sub-block at a time: served from a buffer, not a read each.
size_t TGIFStoreSource::Read(uint8_t* buffer, size_t size) {
    size_t copied = 0;
    while (copied < size) {
        if (FBufferAt == FBuffer.size() && !Refill())
            break;
        const size_t count = std::min(size - copied, FBuffer.size() - FBufferAt);
        std::memcpy(buffer + copied, FBuffer.data() + FBufferAt, count);
        FBufferAt += count;
        copied += count;
    }
    return copied;
}

bool TGIFStoreSource::Refill() {
    constexpr int64_t kChunk = 64 * 1024;
    const int64_t count = std::min(kChunk, FStore.Size() - FFetched);
    if (count <= 0)
        return false;
    FBuffer.resize(static_cast<size_t>(count));
    if (!FStore.ReadAt(FFetched, FBuffer.data(), FBuffer.size())) {
        FBuffer.clear();
        return false;
    }
    FFetched += count;
    FBufferAt = 0;
    return true;
}

} // namespace loopconv
