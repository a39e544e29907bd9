#include "gifpak/GifDecoder.h"

#include "gifpak/GifError.h"
#include "gifpak/GifFrameCodes.h"
#include "gifpak/GifFrameTasks.h"
#include "gifpak/GifHandle.h"
#include "gifpak/GifIndexCache.h"
#include "gifpak/GifSource.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace loopconv {

namespace {

// Damage that ends decoding; the frames before it are kept.
class EGIFDamage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A size over the budget: refuses the whole file once decoding gets there.
class EGIFRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where decoding stops before the trailer, and why.
struct TGIFStop {
    size_t FrameCount = 0; // frames before the stop
    std::string Reason;
    bool Refused = false; // the whole file fails, not only what follows
};

// A frame found by the record walk, decoded afterwards.
struct TPendingFrame {
    TGIFFrameInfo Info;
    TGIFColorTablePtr Colors;
    TGIFFrameCodes Codes;
    std::vector<uint8_t> Indices;
    std::string Damage;
};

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

std::string FrameName(size_t index) {
    return "frame " + std::to_string(index + 1);
}

// LZW decoding is nearly all of a load, so it runs in two passes: the record walk copies each
// frame's codes without decoding them, then the frames are decoded on several threads. The
// outcome is that of decoding frame by frame: the first damage in file order, whether in the
// records or in a frame's codes, ends the animation there.
class TGIFDecoder {
public:
    TGIFDecoder(TGIFSource& source, const std::string& fileName, const TGIFPixelBudget& budget)
        : FSource(source), FFileName(fileName), FBudget(budget) {}

    TGIFContents Decode();

private:
    void Open();
    void ReadScreen();
    void ReadRecords();
    bool ReadRecord(); // false at the trailer
    void ReadExtension();
    void ReadFrame();
    void CheckFrameBudget(const GifImageDesc& desc);
    bool CopyCodes(std::vector<uint8_t>& bytes);
    TGIFFrameInfo TakeFrameInfo(const TRect& bounds);
    bool IndicesOverBudget() const;
    bool KeepsCodes(const TPendingFrame& frame) const;
    void DecodeFrames();
    bool DecodeFrame(TPendingFrame& frame);
    void KeepFrames();
    void Check(int result, const std::string& context) const;
    // The frame being read, and the place between frames, for damage reports.
    std::string NextFrameName() const { return FrameName(FPending.size()); }
    std::string Position() const {
        const size_t count = FPending.size();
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
    bool FCompact = false; // frames keep their codes, not their indices
    std::vector<TPendingFrame> FPending;
    std::optional<TGIFStop> FStop;
};

TGIFContents TGIFDecoder::Decode() {
    if (FSource.Empty())
        RaiseGIFError(FFileName, "the file is empty");
    Open();
    ReadScreen();
    ReadRecords();
    FGif.reset();
    FCompact = IndicesOverBudget();
    DecodeFrames();
    KeepFrames();
    if (FStop && (FStop->Refused || FContents.Frames.empty()))
        RaiseGIFError(FFileName, FStop->Reason);
    if (FStop)
        FContents.Warning = FStop->Reason;
    if (FContents.Frames.empty())
        RaiseGIFError(FFileName, "the file contains no frames");
    return std::move(FContents);
}

void TGIFDecoder::Open() {
    int error = 0;
    FGif = OpenGIFSource(FSource, error);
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

// The first pass: everything but the LZW decoding. Its stop only counts when no frame before
// it turns out damaged.
void TGIFDecoder::ReadRecords() {
    try {
        while (ReadRecord()) {
        }
    } catch (const EGIFDamage& damage) {
        FStop = TGIFStop{FPending.size(), damage.what(), false};
    } catch (const EGIFRefusal& refusal) {
        FStop = TGIFStop{FPending.size(), refusal.what(), true};
    }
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
    Check(DGifGetImageDesc(FGif.get()), NextFrameName());
    const GifImageDesc& desc = FGif->Image;
    CheckFrameBudget(desc);
    TPendingFrame frame;
    frame.Codes = {desc.Left, desc.Top, desc.Width, desc.Height, desc.Interlace, {}};
    frame.Colors = desc.ColorMap ? MakeGIFColorTable(desc.ColorMap) : FGlobalColors;
    const bool complete = CopyCodes(frame.Codes.Bytes);
    const bool hasPixels = desc.Width > 0 && desc.Height > 0;
    if (!hasPixels)
        frame.Codes.Bytes.clear();
    if (!complete && !hasPixels)
        throw EGIFDamage(NextFrameName() + ": " + GifErrorText(FGif->Error));
    frame.Info = TakeFrameInfo(ClipToScreen(desc, FContents.Width, FContents.Height));
    FPending.push_back(std::move(frame));
    // Decoding the copied codes meets the same end of data and reports it first; this stop is
    // only a fallback.
    if (!complete)
        throw EGIFDamage(FrameName(FPending.size() - 1) + ": " + GifErrorText(FGif->Error));
}

void TGIFDecoder::CheckFrameBudget(const GifImageDesc& desc) {
    const int64_t pixels = int64_t{desc.Width} * desc.Height;
    if (pixels > FBudget.FramePixels)
        throw EGIFRefusal(NextFrameName() + " is too large (" + SizeText(desc.Width, desc.Height) +
                          " pixels)");
    FTotalPixels += pixels;
    if (FTotalPixels > FBudget.TotalPixels)
        throw EGIFRefusal("the frames up to " + NextFrameName() + " hold more than " +
                          std::to_string(FBudget.TotalPixels) + " pixels");
}

// Copies the code size and the sub-blocks as they are in the file (a frame of width or height
// 0 still carries a possibly empty chain to step over). False when the file ends inside them.
bool TGIFDecoder::CopyCodes(std::vector<uint8_t>& bytes) {
    int codeSize = 0;
    GifByteType* block = nullptr;
    const int first = DGifGetCode(FGif.get(), &codeSize, &block);
    bytes.push_back(static_cast<uint8_t>(codeSize));
    if (first == GIF_ERROR)
        return false;
    while (block) {
        bytes.insert(bytes.end(), block, block + 1 + block[0]);
        if (DGifGetCodeNext(FGif.get(), &block) == GIF_ERROR)
            return false;
    }
    bytes.push_back(0);
    return true;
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

// Decided before decoding, so that a long GIF never holds all its indices at once.
bool TGIFDecoder::IndicesOverBudget() const {
    int64_t bytes = 0;
    for (const TPendingFrame& frame : FPending)
        bytes += int64_t{frame.Info.Bounds.Width()} * frame.Info.Bounds.Height();
    return bytes > FBudget.CompactIndexBytes;
}

// A frame with nothing on screen has no indices to save.
bool TGIFDecoder::KeepsCodes(const TPendingFrame& frame) const {
    return FCompact && frame.Codes.Width > 0 && frame.Codes.Height > 0 &&
           frame.Info.Bounds.Width() > 0;
}

// The second pass, on worker threads: each task touches only its own frame.
void TGIFDecoder::DecodeFrames() {
    const size_t decoded = RunGIFFrameTasks(
        FPending.size(), [this](size_t index) { return DecodeFrame(FPending[index]); });
    if (decoded < FPending.size())
        FStop = TGIFStop{decoded, FrameName(decoded) + ": " + FPending[decoded].Damage, false};
}

bool TGIFDecoder::DecodeFrame(TPendingFrame& frame) {
    if (frame.Codes.Width <= 0 || frame.Codes.Height <= 0)
        return true;
    const auto damage = DecodeGIFFrameCodes(frame.Codes, frame.Info.Bounds, frame.Indices);
    if (KeepsCodes(frame)) {
        std::vector<uint8_t>().swap(frame.Indices); // decoded only to find damage
        frame.Codes.Bytes.shrink_to_fit();
    } else {
        std::vector<uint8_t>().swap(frame.Codes.Bytes);
    }
    if (!damage)
        return true;
    frame.Damage = *damage;
    return false;
}

void TGIFDecoder::KeepFrames() {
    const size_t count = FStop ? FStop->FrameCount : FPending.size();
    FContents.Frames.reserve(count);
    const auto cache = FCompact ? std::make_shared<TGIFIndexCache>() : nullptr;
    for (size_t i = 0; i < count; ++i) {
        TPendingFrame& frame = FPending[i];
        if (KeepsCodes(frame))
            FContents.Frames.emplace_back(frame.Info, std::move(frame.Codes),
                                          std::move(frame.Colors), cache, static_cast<int>(i));
        else
            FContents.Frames.emplace_back(frame.Info, std::move(frame.Indices),
                                          std::move(frame.Colors));
    }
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
