/*
 * Converts BGRA pictures of any size into YUV 4:2:0 frames of the output size in one swscale pass.
 * Attach gives the target frame before FillFromBGRA writes into it; the scaler is reused until the
 * source size changes.
 */
#include "vidpak/SwsFrameBuffer.h"

#include "vidpak/EncodeError.h"
#include "vidpak/FrameInputName.h"
#include "vidpak/OutputColor.h"

#include <cstdlib>

namespace loopconv {

void AllocPictureBuffer(AVFrame* frame, int width, int height) {
    // Unref drops the old buffer and settings before the new size and format are set.
    av_frame_unref(frame);
    frame->format = kOutputPixelFormat;
    frame->width = width;
    frame->height = height;
    const int result = av_frame_get_buffer(frame, 0);
    if (result < 0)
        throw EEncodeError("Cannot allocate a " + std::to_string(width) + "x" +
                           std::to_string(height) + " video frame: " + AVErrorText(result));
}

TSwsFrameBuffer::TSwsFrameBuffer(int width, int height) : FWidth(width), FHeight(height) {}

void TSwsFrameBuffer::Attach(AVFrame* frame) {
    FFrame = frame;
    if (!av_frame_is_writable(frame))
        AllocPictureBuffer(frame, FWidth, FHeight);
}

void TSwsFrameBuffer::PrepareScaler(int width, int height) {
    // sws_getCachedContext takes over the old context, returning it when the parameters match or
    // freeing it and making a new one, so the pointer is released first and the result stored
    // back, null included.
    SwsContext* scaler =
        sws_getCachedContext(FScaler.release(), width, height, AV_PIX_FMT_BGRA, FWidth, FHeight,
                             kOutputPixelFormat, SWS_BICUBIC, nullptr, nullptr, nullptr);
    FScaler.reset(scaler);
    if (!scaler)
        throw EConvertError("Cannot convert a " + std::to_string(width) + "x" +
                            std::to_string(height) + " picture to the video frame size");
    // Only a new source size yields a new context; a reused one keeps its colour details.
    if (width == FSourceWidth && height == FSourceHeight)
        return;
    // Scale and colour conversion happen in this one pass, so the coefficients set here are
    // exactly the ones the output is tagged with (OutputColor.h).
    const int* matrix = sws_getCoefficients(kSwsColorMatrix);
    // Source range 1 is full-range RGB, destination range 0 is limited range; brightness 0 and
    // unit contrast and saturation in 16.16 fixed point leave the picture otherwise unchanged.
    if (sws_setColorspaceDetails(scaler, matrix, 1, matrix, 0, 0, 1 << 16, 1 << 16) < 0)
        throw EConvertError("Cannot set the colour conversion of the video frames");
    FSourceWidth = width;
    FSourceHeight = height;
}

void TSwsFrameBuffer::FillFromBGRA(const uint8_t* bits, int width, int height, int stride) {
    if (!FFrame)
        throw EConvertError("The video frame buffer has no frame attached");
    // A negative stride passes as long as its size covers a row of four-byte pixels; the product
    // is taken in 64 bits.
    if (!bits || width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide ||
        std::abs(static_cast<int64_t>(stride)) < static_cast<int64_t>(width) * 4)
        throw EConvertError("Invalid picture for the video frame: " + std::to_string(width) + "x" +
                            std::to_string(height) + ", " + std::to_string(stride) +
                            " bytes per row");
    PrepareScaler(width, height);
    const uint8_t* planes[4] = {bits, nullptr, nullptr, nullptr};
    const int strides[4] = {stride, 0, 0, 0};
    if (sws_scale(FScaler.get(), planes, strides, 0, height, FFrame->data, FFrame->linesize) <= 0)
        throw EConvertError("Cannot convert the picture to the video frame");
}

} // namespace loopconv
