#pragma once

#include "BaseImage2Video.h"

#include <optional>

namespace loopconv {

// The job for still-image sources (BMP, JPEG, PNG): a video that shows the picture for the
// requested duration (or one frame), or the picture as a single image file.
class TImage2Video : public TBaseImage2Video {
public:
    using TBaseImage2Video::TBaseImage2Video;

    int FFDrawFrame(TYUVFrameBuffer& buffer, int64_t n) override;
    int32_t VideoFrameCount() override;
    void ConvertToImageSerial() override;
    void ConvertToVideo() override;

private:
    void ReadImageSize();

    int FImageWidth = 0;
    int FImageHeight = 0;
    // Decoded once and reused for every frame: the picture never changes.
    std::optional<TBitmap> FVideoPicture;
};

} // namespace loopconv
