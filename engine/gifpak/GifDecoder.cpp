#include "gifpak/GifDecoder.h"

#include "gifpak/GifError.h"
#include "gifpak/GifSource.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace loopconv {

namespace {

struct TGifFileCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using TGifFilePtr = std::unique_ptr<GifFileType, TGifFileCloser>;

int ReadFromSource(GifFileType* gif, GifByteType* buffer, int size) {
    if (size <= 0)
        return 0;
    auto* source = static_cast<TGIFSource*>(gif->UserData);
    return static_cast<int>(source->Read(buffer, static_cast<size_t>(size)));
}

// Damage that ends decoding; the frames before it are kept.
class EGIFDamage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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

TRect ClipToScreen(const GifImageDesc& desc, int screenWidth, int screenHeight) {
    TRect bounds;
    bounds.Left = std::min(desc.Left, screenWidth);
    bounds.Top = std::min(desc.Top, screenHeight);
    bounds.Right = std::max(bounds.Left, std::min(desc.Left + desc.Width, screenWidth));
    bounds.Bottom = std::max(bounds.Top, std::min(desc.Top + desc.Height, screenHeight));
    if (bounds.Width() == 0 || bounds.Height() == 0) { // nothing on screen: 0 x 0, never drawn
        bounds.Right = bounds.Left;
        bounds.Bottom = bounds.Top;
    }
    return bounds;
}

std::string SizeText(int64_t width, int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

class TGIFDecoder {
public:
    TGIFDecoder(TGIFSource& source, const std::string& fileName, const TGIFPixelBudget& budget)
        : FSource(source), FFileName(fileName), FBudget(budget) {}

    TGIFContents Decode();

private:
    void Open();
    void ReadScreen();
    bool ReadRecord(); // false at the trailer
    void ReadExtension();
    void ReadFrame();
    void CheckFrameBudget(const GifImageDesc& desc);
    std::vector<uint8_t> ReadPixels(const GifImageDesc& desc, const TRect& bounds);
    void SkipPixels();
    TGIFFrameInfo TakeFrameInfo(const TRect& bounds);
    void Check(int result, const std::string& context) const;
    // The frame being read, and the place between frames, for damage reports.
    std::string FrameName() const { return "frame " + std::to_string(FContents.Frames.size() + 1); }
    std::string Position() const {
        const size_t count = FContents.Frames.size();
        return count == 0 ? "before the first frame" : "after frame " + std::to_string(count);
    }

    TGIFSource& FSource;
    const std::string& FFileName;
    const TGIFPixelBudget FBudget;
    TGifFilePtr FGif;
    TGIFContents FContents;
    TGIFColorTablePtr FGlobalColors;
    GraphicsControlBlock FControl{};
    int64_t FTotalPixels = 0;
};

TGIFContents TGIFDecoder::Decode() {
    if (FSource.Empty())
        RaiseGIFError(FFileName, "the file is empty");
    Open();
    ReadScreen();
    try {
        while (ReadRecord()) {
        }
    } catch (const EGIFDamage& damage) {
        if (FContents.Frames.empty())
            RaiseGIFError(FFileName, damage.what());
        FContents.Warning = damage.what();
    }
    if (FContents.Frames.empty())
        RaiseGIFError(FFileName, "the file contains no frames");
    return std::move(FContents);
}

void TGIFDecoder::Open() {
    int error = 0;
    FGif.reset(DGifOpen(&FSource, ReadFromSource, &error));
    if (!FGif)
        RaiseGIFError(FFileName, GifErrorText(error));
}

void TGIFDecoder::ReadScreen() {
    const int width = FGif->SWidth, height = FGif->SHeight;
    if (width <= 0 || height <= 0)
        RaiseGIFError(FFileName, "the logical screen is empty (" + SizeText(width, height) + ")");
    if (int64_t{width} * height > FBudget.ScreenPixels)
        RaiseGIFError(FFileName,
                      "the logical screen is too large (" + SizeText(width, height) + " pixels)");
    FContents.Width = width;
    FContents.Height = height;
    FGlobalColors = MakeGIFColorTable(FGif->SColorMap);
    const int background = std::clamp(FGif->SBackGroundColor, 0, 255);
    FContents.BackgroundColor = BGRAToColor((*FGlobalColors)[background]);
    FControl.TransparentColor = NO_TRANSPARENT_COLOR;
}

bool TGIFDecoder::ReadRecord() {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    Check(DGifGetRecordType(FGif.get(), &type), Position());
    switch (type) {
    case IMAGE_DESC_RECORD_TYPE:
        ReadFrame();
        return true;
    case EXTENSION_RECORD_TYPE:
        ReadExtension();
        return true;
    default:
        return false;
    }
}

void TGIFDecoder::ReadExtension() {
    int code = 0;
    GifByteType* block = nullptr;
    Check(DGifGetExtension(FGif.get(), &code, &block), "extension " + Position());
    // A control block of the wrong length is ignored, as if it were absent.
    GraphicsControlBlock control{};
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4 &&
        DGifExtensionToGCB(4, block + 1, &control) == GIF_OK)
        FControl = control; // the last one before a frame wins
    while (block)
        Check(DGifGetExtensionNext(FGif.get(), &block), "extension " + Position());
}

void TGIFDecoder::ReadFrame() {
    Check(DGifGetImageDesc(FGif.get()), FrameName());
    const GifImageDesc& desc = FGif->Image;
    CheckFrameBudget(desc);
    const TRect bounds = ClipToScreen(desc, FContents.Width, FContents.Height);
    std::vector<uint8_t> indices;
    if (desc.Width > 0 && desc.Height > 0)
        indices = ReadPixels(desc, bounds);
    else
        SkipPixels();
    TGIFColorTablePtr colors = desc.ColorMap ? MakeGIFColorTable(desc.ColorMap) : FGlobalColors;
    FContents.Frames.emplace_back(TakeFrameInfo(bounds), std::move(indices), std::move(colors));
}

void TGIFDecoder::CheckFrameBudget(const GifImageDesc& desc) {
    const int64_t pixels = int64_t{desc.Width} * desc.Height;
    if (pixels > FBudget.FramePixels)
        RaiseGIFError(FFileName, FrameName() + " is too large (" +
                                     SizeText(desc.Width, desc.Height) + " pixels)");
    FTotalPixels += pixels;
    if (FTotalPixels > FBudget.TotalPixels)
        RaiseGIFError(FFileName, "the frames up to " + FrameName() + " hold more than " +
                                     std::to_string(FBudget.TotalPixels) + " pixels");
}

std::vector<uint8_t> TGIFDecoder::ReadPixels(const GifImageDesc& desc, const TRect& bounds) {
    const int width = bounds.Width();
    std::vector<uint8_t> indices(static_cast<size_t>(width) * bounds.Height());
    std::vector<GifPixelType> row(static_cast<size_t>(desc.Width));
    for (int storedRow = 0; storedRow < desc.Height; ++storedRow) {
        Check(DGifGetLine(FGif.get(), row.data(), desc.Width), FrameName());
        const int y =
            desc.Top + (desc.Interlace ? InterlacedRow(storedRow, desc.Height) : storedRow);
        if (width == 0 || y < bounds.Top || y >= bounds.Bottom)
            continue;
        std::memcpy(indices.data() + static_cast<size_t>(y - bounds.Top) * width,
                    row.data() + (bounds.Left - desc.Left), static_cast<size_t>(width));
    }
    return indices;
}

// A frame of width or height 0 still carries a (possibly empty) block chain to step over.
void TGIFDecoder::SkipPixels() {
    int codeSize = 0;
    GifByteType* block = nullptr;
    Check(DGifGetCode(FGif.get(), &codeSize, &block), FrameName());
    while (block)
        Check(DGifGetCodeNext(FGif.get(), &block), FrameName());
}

TGIFFrameInfo TGIFDecoder::TakeFrameInfo(const TRect& bounds) {
    TGIFFrameInfo info;
    info.Bounds = bounds;
    info.DelayCs = FControl.DelayTime;
    info.Disposal = FControl.DisposalMode;
    info.TransparentIndex = FControl.TransparentColor;
    // A control block applies to the one frame after it.
    FControl = GraphicsControlBlock{};
    FControl.TransparentColor = NO_TRANSPARENT_COLOR;
    return info;
}

void TGIFDecoder::Check(int result, const std::string& context) const {
    if (result == GIF_ERROR)
        throw EGIFDamage(context + ": " + GifErrorText(FGif->Error));
}

} // namespace

TGIFContents DecodeGIF(TGIFSource& source, const std::string& fileName,
                       const TGIFPixelBudget& budget) {
    return TGIFDecoder(source, fileName, budget).Decode();
}

} // namespace loopconv
