#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace loopconv {

// Where giflib pulls the GIF's bytes from while the file's blocks are walked.
class TGIFSource {
public:
    virtual ~TGIFSource() = default;
    // Copies up to size bytes to buffer; returns how many were copied (0 at the end or on error).
    virtual size_t Read(uint8_t* buffer, size_t size) = 0;
    virtual bool Empty() const = 0;
};

// The GIF's bytes by offset: frames are decoded long after the load walked past their data,
// so their data is read again from here. Safe to read from several threads at once.
class TGIFByteStore {
public:
    virtual ~TGIFByteStore() = default;
    // False when fewer than size bytes lie at offset (the file shrank or cannot be read).
    virtual bool ReadAt(int64_t offset, uint8_t* buffer, size_t size) const = 0;
    virtual int64_t Size() const = 0;
};

// A file kept open for the life of the image; it is never loaded whole.
class TGIFFileStore : public TGIFByteStore {
public:
    // Throws EConvertError naming the file when it cannot be opened or is not a regular file.
    explicit TGIFFileStore(const std::string& fileName);
    ~TGIFFileStore() override;
    TGIFFileStore(const TGIFFileStore&) = delete;
    TGIFFileStore& operator=(const TGIFFileStore&) = delete;
    bool ReadAt(int64_t offset, uint8_t* buffer, size_t size) const override;
    int64_t Size() const override { return FSize; }

private:
    int FHandle = -1;
    int64_t FSize = 0;
};

// A copy of bytes held in memory.
class TGIFMemoryStore : public TGIFByteStore {
public:
    TGIFMemoryStore(const uint8_t* data, size_t size) : FBytes(data, data ? data + size : data) {}
    bool ReadAt(int64_t offset, uint8_t* buffer, size_t size) const override;
    int64_t Size() const override { return static_cast<int64_t>(FBytes.size()); }

private:
    std::vector<uint8_t> FBytes;
};

// Reads a store from the start in order, counting where it is.
class TGIFStoreSource : public TGIFSource {
public:
    explicit TGIFStoreSource(const TGIFByteStore& store) : FStore(store) {}
    size_t Read(uint8_t* buffer, size_t size) override;
    bool Empty() const override { return FStore.Size() == 0; }
    // Offset of the next byte Read returns.
    int64_t Position() const { return FFetched - static_cast<int64_t>(FBuffer.size() - FBufferAt); }

private:
    bool Refill();

    const TGIFByteStore& FStore;
    int64_t FFetched = 0; // bytes taken from the store so far
    std::vector<uint8_t> FBuffer;
    size_t FBufferAt = 0;
};

} // namespace loopconv
