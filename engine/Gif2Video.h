#pragma once

#include "BaseImage2Video.h"
#include "FrameTimeline.h"

#include <memory>

namespace loopconv {

class TGIFImage;
class TGIFSubImage;
class TGifCompositor;
class TBackgroundFileWriter;

// The job for GIF sources: a video through the frame timeline, or one image per
// frame.
class TGif2Video : public TBaseImage2Video {
public:
    TGif2Video(const TConvertFlagV& flags, const TConfigFlagV& config);
    ~TGif2Video() override;

    int FFDrawFrame(TYUVFrameBuffer& buffer, int64_t n) override;
    int32_t VideoFrameCount() override;
    void ConvertToImageSerial() override;
    void ConvertToVideo() override;

    // Exposed for the image-sequence path and tests.
    void CreateGifObj();
    void InitGifBackup();
    void CalSubFrameNums();
    void FreeGifObj();
    TGIFImage* Gif() const { return FGif.get(); }
    TGifCompositor* Compositor() const { return FCompositor.get(); }
    const TFrameTimeline& Timeline() const { return FTimeline; }
    TColor BackgroundColor() const;

private:
    void SaveSubImageFile(TBackgroundFileWriter& writer, const std::string& fileName, int index);
    // Makes the frame's first decoding run where the GIF layer expects it (the
    // main thread when a worker owns the job).
    void PrepareFrame(TGIFSubImage& frame);

    std::unique_ptr<TGIFImage> FGif;
    std::unique_ptr<TGifCompositor> FCompositor;
    TFrameTimeline FTimeline;
};

} // namespace loopconv
