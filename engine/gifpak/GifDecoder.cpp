/*
 * Walks a GIF's records with giflib without decompressing any pixels. For each frame it records
 * its descriptor, the offset and size of its compressed data in the byte store, its colour table
 * and the control block before it. The frames are then handed out in TGIFContents, all sharing one
 * TGIFIndexCache over the store for later decoding. Damage in the record stream ends the walk but
 * keeps earlier frames as a warning. A budget overrun, a bad header or screen, or a file with no
 * frames raises an error.
 */
#include "gifpak/GifDecoder.h"

#include "gifpak/GifError.h"
#include "gifpak/GifFrameCodes.h"
#include "gifpak/GifHandle.h"
#include "gifpak/GifSource.h"

#include <algorithm>
#include <stdexcept>

namespace loopconv {

namespace {

// Damage that ends the walk; the frames before it are kept.
class EGIFDamage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A size over the budget: refuses the whole file.
class EGIFRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A frame found by the walk.
struct TWalkedFrame {
    TGIFFrameInfo Info;
    TGIFFrameCodes Codes;
    TGIFColorTablePtr Colors;
};

// Right and Bottom never fall below Left and Top. With a screen width of 100, Left 90 and Right
// 120 give 90 to 100; Left 150 gives 100 to 100, width 0, and then both sizes collapse to zero.
TRect ClipToScreen(const TRect& declared, int screenWidth, int screenHeight) {
    TRect bounds;
    bounds.Left = std::min(declared.Left, screenWidth);
    bounds.Top = std::min(declared.Top, screenHeight);
    bounds.Right = std::max(bounds.Left, std::min(declared.Right, screenWidth));
    bounds.Bottom = std::max(bounds.Top, std::min(declared.Bottom, screenHeight));
    if (bounds.Width() == 0 || bounds.Height() == 0) { // nothing on screen: nothing to draw
        bounds.Right = bounds.Left;
        bounds.Bottom = bounds.Top;
    }
    return bounds;
}

std::string SizeText(int64_t width, int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// Frame names count from 1 for messages.
std::string FrameName(size_t index) {
    return "frame " + std::to_string(index + 1);
}

class TGIFWalker {
public:
    // FSource is built from *FStore, so FStore must stay declared before FSource.
    TGIFWalker(std::shared_ptr<const TGIFByteStore> store, const std::string& fileName,
               const TGIFPixelBudget& budget)
        : FStore(std::move(store)), FSource(*FStore), FFileName(fileName), FBudget(budget) {}

    TGIFContents Walk();

private:
    void Open();
    void ReadScreen();
    void ReadRecords();
    bool ReadRecord(); // false at the trailer
    void ReadExtension();
    void ReadFrame();
    void CheckFrameBudget(const GifImageDesc& desc);
    bool StepOverCodes();
    TGIFFrameInfo TakeFrameInfo(const TRect& declared);
    void KeepFrames();
    void Check(int result, const std::string& context) const;
    // The frame being read, and the place between frames, for damage reports.
    std::string NextFrameName() const { return FrameName(FFrames.size()); }
    std::string Position() const {
        const size_t count = FFrames.size();
        return count == 0 ? "before the first frame" : "after frame " + std::to_string(count);
    }

    std::shared_ptr<const TGIFByteStore> FStore;
    TGIFStoreSource FSource;
    // A reference, so the walker must not outlive the caller's file name; DecodeGIF uses it as a
    // temporary.
    const std::string& FFileName;
    const TGIFPixelBudget FBudget;
    TGifFilePtr FGif;
    TGIFContents FContents;
    TGIFColorTablePtr FGlobalColors;
    // The pending control block, applied to the next frame read and then reset.
    GraphicsControlBlock FControl{};
    int64_t FTotalPixels = 0;
    std::vector<TWalkedFrame> FFrames;
};

// Errors while opening or reading the screen are fatal. Damage in the records only sets Warning,
// and a refusal becomes fatal. When no frame survives, the damage text, if any, becomes the error.
TGIFContents TGIFWalker::Walk() {
    if (FSource.Empty())
        RaiseGIFError(FFileName, "the file is empty");
    Open();
    ReadScreen();
    try {
        ReadRecords();
    } catch (const EGIFDamage& damage) {
        FContents.Warning = damage.what();
    } catch (const EGIFRefusal& refusal) {
        RaiseGIFError(FFileName, refusal.what());
    }
    // The giflib handle is closed before the frames are built; later decoding works from the
    // store.
    FGif.reset();
    if (FFrames.empty())
        RaiseGIFError(FFileName, FContents.Warning.empty() ? "the file contains no frames"
                                                           : FContents.Warning);
    KeepFrames();
    return std::move(FContents);
}

void TGIFWalker::Open() {
    int error = 0;
    FGif = OpenGIFSource(FSource, error);
    if (!FGif)
        RaiseGIFError(FFileName, GifErrorText(error));
}

void TGIFWalker::ReadScreen() {
    const int width = FGif->SWidth, height = FGif->SHeight;
    if (width <= 0 || height <= 0)
        RaiseGIFError(FFileName, "the logical screen is empty (" + SizeText(width, height) + ")");
    // The product is taken in 64 bits so large screen sizes cannot overflow int.
    if (int64_t{width} * height > FBudget.ScreenPixels)
        RaiseGIFError(FFileName,
                      "the logical screen is too large (" + SizeText(width, height) + " pixels)");
    FContents.Width = width;
    FContents.Height = height;
    FGlobalColors = MakeGIFColorTable(FGif->SColorMap);
    // The clamp keeps the background index inside the 256-entry table.
    const int background = std::clamp(FGif->SBackGroundColor, 0, 255);
    FContents.BackgroundColor = BGRAToColor((*FGlobalColors)[background]);
    // Zero-initialised, the control block would mark index 0 transparent; this marks no
    // transparent index until a control block says otherwise.
    FControl.TransparentColor = NO_TRANSPARENT_COLOR;
}

void TGIFWalker::ReadRecords() {
    while (ReadRecord()) {
    }
}

// Any record other than an image or an extension, the trailer included, ends the walk.
bool TGIFWalker::ReadRecord() {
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

void TGIFWalker::ReadExtension() {
    int code = 0;
    GifByteType* block = nullptr;
    Check(DGifGetExtension(FGif.get(), &code, &block), "extension " + Position());
    // A control block of the wrong length is ignored, as if it were absent.
    GraphicsControlBlock control{};
    // block[0] is the sub-block's length; only a 4-byte graphics control payload is decoded.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4 &&
        DGifExtensionToGCB(4, block + 1, &control) == GIF_OK)
        FControl = control; // the last one before a frame wins
    // The remaining sub-blocks must be read to move the stream past the extension.
    while (block)
        Check(DGifGetExtensionNext(FGif.get(), &block), "extension " + Position());
}

// giflib reads the descriptor, the local table and the code size byte; the data sub-blocks are
// stepped over, not decompressed. A frame whose data the file cuts short is not kept.
void TGIFWalker::ReadFrame() {
    Check(DGifGetImageDesc(FGif.get()), NextFrameName());
    const GifImageDesc& desc = FGif->Image;
    // The budget is checked before the data is stepped over, so an oversized file is refused
    // early.
    CheckFrameBudget(desc);
    TWalkedFrame frame;
    frame.Codes = {desc.Left, desc.Top, desc.Width, desc.Height, desc.Interlace, 0, 0};
    // The offset points at the code size byte, so the stored codes start with it; Size then runs
    // to where stepping stopped, for example 1000 and 500 when stepping ends at 1500.
    frame.Codes.Offset = FSource.Position() - 1; // the code size byte
    // A frame with no local table shares the global table object.
    frame.Colors = desc.ColorMap ? MakeGIFColorTable(desc.ColorMap) : FGlobalColors;
    // The cut-short frame is not pushed; frames already read are kept.
    if (!StepOverCodes())
        throw EGIFDamage(NextFrameName() + ": " + GifErrorText(FGif->Error));
    frame.Codes.Size = FSource.Position() - frame.Codes.Offset;
    const TRect declared{desc.Left, desc.Top, desc.Left + desc.Width, desc.Top + desc.Height};
    frame.Info = TakeFrameInfo(declared);
    FFrames.push_back(std::move(frame));
}

// Both limits use the declared size, not the clipped one. With a total of 100 million pixels and
// frames of 4 million, frame 26 brings the sum to 104 million and refuses the file.
void TGIFWalker::CheckFrameBudget(const GifImageDesc& desc) {
    const int64_t pixels = int64_t{desc.Width} * desc.Height;
    if (pixels > FBudget.FramePixels)
        throw EGIFRefusal(NextFrameName() + " is too large (" + SizeText(desc.Width, desc.Height) +
                          " pixels)");
    FTotalPixels += pixels;
    if (FTotalPixels > FBudget.TotalPixels)
        throw EGIFRefusal("the frames up to " + NextFrameName() + " hold more than " +
                          std::to_string(FBudget.TotalPixels) + " pixels");
}

// False when the file ends inside the data sub-blocks.
bool TGIFWalker::StepOverCodes() {
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(FGif.get(), &codeSize, &block) == GIF_ERROR)
        return false;
    while (block)
        if (DGifGetCodeNext(FGif.get(), &block) == GIF_ERROR)
            return false;
    return true;
}

// Resetting the control block means a frame without one gets delay 0, disposal 0 and no
// transparent index, never the previous frame's settings.
TGIFFrameInfo TGIFWalker::TakeFrameInfo(const TRect& declared) {
    TGIFFrameInfo info;
    info.Declared = declared;
    info.Bounds = ClipToScreen(declared, FContents.Width, FContents.Height);
    info.DelayCs = FControl.DelayTime;
    info.Disposal = FControl.DisposalMode;
    info.TransparentIndex = FControl.TransparentColor;
    // A control block applies to the one frame after it.
    FControl = GraphicsControlBlock{};
    FControl.TransparentColor = NO_TRANSPARENT_COLOR;
    return info;
}

// One cache, sized by the frame count, is shared by every frame, and each frame gets its own index
// into it; the colour tables are moved out of the walked frames.
void TGIFWalker::KeepFrames() {
    FContents.Cache = std::make_shared<TGIFIndexCache>(FStore, FFrames.size());
    FContents.Frames.reserve(FFrames.size());
    for (size_t i = 0; i < FFrames.size(); ++i) {
        TWalkedFrame& frame = FFrames[i];
        FContents.Frames.emplace_back(frame.Info, frame.Codes, std::move(frame.Colors),
                                      FContents.Cache, static_cast<int>(i));
    }
}

// Any giflib failure here counts as damage, not refusal, so the frames before it are kept.
void TGIFWalker::Check(int result, const std::string& context) const {
    if (result == GIF_ERROR)
        throw EGIFDamage(context + ": " + GifErrorText(FGif->Error));
}

} // namespace

// The walker is a temporary, so the file name reference it holds outlives it; the name appears
// only in messages.
TGIFContents DecodeGIF(std::shared_ptr<const TGIFByteStore> store, const std::string& fileName,
                       const TGIFPixelBudget& budget) {
    return TGIFWalker(std::move(store), fileName, budget).Walk();
}

} // namespace loopconv
