#include "gifpak/GifFrameCodes.h"

#include "gifpak/GifError.h"
#include "gifpak/GifHandle.h"
#include "gifpak/GifSource.h"

#include <cstring>

namespace loopconv {

namespace {

// The image row that the n-th row stored in an interlaced frame belongs to: the four passes
// hold every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
int InterlacedRow(int storedRow, int height) {
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        const int rowsInPass =
            height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (storedRow < rowsInPass)
            return kStart[pass] + storedRow * kStep[pass];
        storedRow -= rowsInPass;
    }
    return height; // past the frame: never copied
}

void PutWord(std::vector<uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// A header, a screen of the frame's size without colour table, and an image descriptor at 0,0
// without colour table: what giflib reads before the copied code size byte.
std::vector<uint8_t> FrameHeader(const TGIFFrameCodes& codes) {
    std::vector<uint8_t> head = {'G', 'I', 'F', '8', '9', 'a'};
    PutWord(head, codes.Width);
    PutWord(head, codes.Height);
    head.insert(head.end(), {0, 0, 0, ','});
    PutWord(head, 0);
    PutWord(head, 0);
    PutWord(head, codes.Width);
    PutWord(head, codes.Height);
    head.push_back(codes.Interlace ? 0x40 : 0);
    return head;
}

} // namespace

std::optional<std::string> DecodeGIFFrameCodes(const TGIFFrameCodes& codes, const TRect& bounds,
                                               std::vector<uint8_t>& indices) {
    TGIFSplicedSource source(FrameHeader(codes), codes.Bytes.data(), codes.Bytes.size());
    int error = 0;
    TGifFilePtr gif = OpenGIFSource(source, error);
    if (!gif)
        return GifErrorText(error);
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR ||
        DGifGetImageDesc(gif.get()) == GIF_ERROR)
        return GifErrorText(gif->Error);

    const int width = bounds.Width();
    indices.assign(static_cast<size_t>(width) * bounds.Height(), 0);
    std::vector<GifPixelType> row(static_cast<size_t>(codes.Width));
    for (int storedRow = 0; storedRow < codes.Height; ++storedRow) {
        if (DGifGetLine(gif.get(), row.data(), codes.Width) == GIF_ERROR)
            return GifErrorText(gif->Error);
        const int y =
            codes.Top + (codes.Interlace ? InterlacedRow(storedRow, codes.Height) : storedRow);
        if (width == 0 || y < bounds.Top || y >= bounds.Bottom)
            continue;
        std::memcpy(indices.data() + static_cast<size_t>(y - bounds.Top) * width,
                    row.data() + (bounds.Left - codes.Left), static_cast<size_t>(width));
    }
    return std::nullopt;
}

} // namespace loopconv
