#pragma once

#include "vidpak/FFHandles.h"
#include "vidpak/FrameInputAdapter.h"

namespace loopconv {

// The frame input's buffer over the encoder's pooled AVFrames. Lives on the producer
// thread; the scaler context is kept between frames and rebuilt only when the source size
// changes.
class TSwsFrameBuffer final : public TYUVFrameBuffer {
public:
    TSwsFrameBuffer(int width, int height);

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    void FillFromBGRA(const uint8_t* bits, int width, int height, int stride) override;

    // The frame the next fill writes into; gets a fresh picture buffer when the encoder still
    // references the old one.
    void Attach(AVFrame* frame);

private:
    void PrepareScaler(int width, int height);

    int FWidth;
    int FHeight;
    AVFrame* FFrame = nullptr;
    TSwsContextPtr FScaler;
    int FSourceWidth = 0;
    int FSourceHeight = 0;
};

// Gives the frame a YUV 4:2:0 picture buffer of that size; throws EEncodeError.
void AllocPictureBuffer(AVFrame* frame, int width, int height);

} // namespace loopconv
