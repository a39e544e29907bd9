#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace loopconv {

// Where the decoder pulls the GIF's bytes from; giflib reads through it in small pieces, so
// a file is never loaded whole.
class TGIFSource {
public:
    virtual ~TGIFSource() = default;
    // Copies up to size bytes to buffer; returns how many were copied (0 at the end or on error).
    virtual size_t Read(uint8_t* buffer, size_t size) = 0;
    virtual bool Empty() const = 0;
};

class TGIFMemorySource : public TGIFSource {
public:
    TGIFMemorySource(const uint8_t* data, size_t size) : FData(data), FSize(data ? size : 0) {}
    size_t Read(uint8_t* buffer, size_t size) override;
    bool Empty() const override { return FSize == 0; }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPosition = 0;
};

// Bytes held here followed by bytes held elsewhere: how one frame's copied LZW data is put
// behind a made-up screen and image descriptor to be decoded on its own.
class TGIFSplicedSource : public TGIFSource {
public:
    // tail must outlive the source.
    TGIFSplicedSource(std::vector<uint8_t> head, const uint8_t* tail, size_t tailSize)
        : FHead(std::move(head)), FHeadSource(FHead.data(), FHead.size()),
          FTailSource(tail, tailSize) {}
    TGIFSplicedSource(const TGIFSplicedSource&) = delete; // the head source points into FHead
    TGIFSplicedSource& operator=(const TGIFSplicedSource&) = delete;
    size_t Read(uint8_t* buffer, size_t size) override;
    bool Empty() const override { return FHeadSource.Empty() && FTailSource.Empty(); }

private:
    std::vector<uint8_t> FHead;
    TGIFMemorySource FHeadSource;
    TGIFMemorySource FTailSource;
};

class TGIFFileSource : public TGIFSource {
public:
    // Throws EConvertError naming the file when it cannot be opened.
    explicit TGIFFileSource(const std::string& fileName);
    size_t Read(uint8_t* buffer, size_t size) override;
    bool Empty() const override { return FEmpty; }

private:
    struct TFileCloser {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<FILE, TFileCloser> FFile;
    bool FEmpty = true;
};

} // namespace loopconv
