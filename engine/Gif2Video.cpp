/*
 * Converts a GIF source into a video. ConvertToVideo loads the GIF with animation off, builds a
 * compositor over it, and turns the frame delays into a timeline before starting the base class's
 * encoding run. That run then calls FFDrawFrame for each 1-based video frame n. FFDrawFrame maps n
 * to a GIF frame through the timeline, has the compositor draw up to that frame, and hands the
 * canvas on. CreateGifObj must run before InitGifBackup and CalSubFrameNums, because both read
 * FGif.
 */
#include "Gif2Video.h"

#include "ConvertThreadV.h"
#include "GifCompositor.h"
#include "gifpak/GifImage.h"
#include "util/EngineError.h"
#include "util/FileUtils.h"

namespace loopconv {

TGif2Video::TGif2Video(const TConvertFlagV& flags, const TConfigFlagV& config)
    : TBaseImage2Video(flags, config) {}

TGif2Video::~TGif2Video() {
    // The compositor was built from *FGif, so FreeGifObj resets it before the GIF.
    FreeGifObj();
}

void TGif2Video::CreateGifObj() {
    LogOut("Begin CreateGifObj...");
    FGif = std::make_unique<TGIFImage>();
    FGif->SetAnimate(false);
    TGIFDrawOptions options = FGif->GetDrawOptions();
    options.reset(0);
    FGif->SetDrawOptions(options);
    // Frames are decoded as they are drawn; damage found then costs the frame's
    // rest, not the conversion.
    FGif->SetFrameDamageHandler([this](int index, const std::string& reason) {
        LogOut("Warning: GIF frame " + std::to_string(index + 1) + " is damaged (" + reason +
               "); the rest of it keeps the picture before it");
    });
    FGif->LoadFromFile(Flags().SrcFile);
    if (!FGif->DecodeWarning().empty())
        LogOut("Warning: the GIF ends early, its frames before that are kept (" +
               FGif->DecodeWarning() + ")");
    LogOut("End CreateGifObj");
}

void TGif2Video::InitGifBackup() {
    LogOut("Begin InitGifBackup...");
    FCompositor = std::make_unique<TGifCompositor>(*FGif, BackgroundColor());
    FCompositor->SetFramePreparer([this](TGIFSubImage& frame) { PrepareFrame(frame); });
    FCompositor->InitGifBackup();
    LogOut("End InitGifBackup");
}

void TGif2Video::FreeGifObj() {
    FCompositor.reset();
    FGif.reset();
}

TColor TGif2Video::BackgroundColor() const {
    // The GIF's own background is used only once a GIF is loaded; before that, BKColor applies
    // even when AutoBKColor is set.
    return Flags().AutoBKColor && FGif ? FGif->GetBackgroundColorEx() : Flags().BKColor;
}

void TGif2Video::PrepareFrame(TGIFSubImage& frame) {
    // Without an owner thread, as in tests, the frame is left untouched here.
    if (TConvertThreadV* owner = OwnerThread())
        owner->CallSynSubImageBitmap(frame);
}

void TGif2Video::CalSubFrameNums() {
    std::vector<TGifFrameTiming> timings;
    timings.reserve(static_cast<size_t>(FGif->GetCount()));
    for (int i = 0; i < FGif->GetCount(); ++i) {
        const TGIFSubImage& frame = FGif->GetImage(i);
        timings.push_back({frame.DelayEx(), frame.GetBounds(3) != 0 && frame.GetBounds(4) != 0});
    }
    FTimeline.CalSubFrameNums(timings, Flags().VideoConfig.FrameRate, Flags().Speed);
}

int32_t TGif2Video::VideoFrameCount() {
    return FTimeline.VideoFrameCount(Flags().Duration, Flags().LoopTimes,
                                     Flags().VideoConfig.FrameRate);
}

int TGif2Video::FFDrawFrame(TYUVFrameBuffer& buffer, int64_t n) {
    // A -1 here tells the encoder that input has ended.
    if (n > VideoFrameCount())
        return -1;
    // Replays wrap around. With counts {2,3}, FTotal is 5, so n=7 maps to m=2, which falls in GIF
    // frame 0.
    FCompositor->DrawUpTo(FTimeline.FindSubImageIndex(n));
    DeliverPicture(FCompositor->Canvas(), buffer, n);
    return 0;
}

void TGif2Video::ConvertToVideo() {
    LogOut("");
    LogOut("Start convert file to video: " + Flags().SrcFile);
    ForceDirectories(ExtractFilePath(Flags().DestFile));
    CreateGifObj();
    InitGifBackup();
    CalSubFrameNums();
    // Both sizes are rounded up to multiples of 4, so a 201-pixel-wide GIF gives 204.
    if (Flags().OriginalSize)
        SetOutputSize(FGif->Width(), FGif->Height());
    else
        SetOutputSize(Flags().VideoConfig.Width, Flags().VideoConfig.Height);
    if (Flags().VideoConfig.FrameRate <= 0)
        throw EConvertError("Invalid frame rate: " + std::to_string(Flags().VideoConfig.FrameRate));
    // Without a duration, a GIF whose frames are all empty would make a video of
    // no frames.
    if (VideoFrameCount() <= 0)
        throw EConvertError("No frame of \"" + Flags().SrcFile + "\" can be shown");
    RunVideoConversion(true);
}

} // namespace loopconv
