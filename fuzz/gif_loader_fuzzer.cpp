// libFuzzer target: any bytes must load as a GIF or fail with EConvertError, and every frame
// of a loaded GIF must be usable: decoded (LZW), turned into a bitmap and mask, and composed
// in order, backwards and for the preview. Built and run by scripts/fuzz-gif.
#include "GifCompositor.h"
#include "gifpak/GifImage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    loopconv::TGIFImage image;
    // Same checks, smaller sizes: keeps each run fast without changing the code paths.
    image.SetPixelBudget({int64_t{1} << 22, int64_t{1} << 22, int64_t{1} << 24});
    try {
        image.LoadFromMemory(data, size, "fuzz.gif");
    } catch (const loopconv::EConvertError&) {
        return 0;
    }
    unsigned sink = image.GetBackgroundColorEx();
    for (int i = 0; i < image.GetCount(); ++i) {
        loopconv::TGIFSubImage& frame = image.GetImage(i);
        const loopconv::TRect onScreen = frame.ScreenRect();
        const size_t pixels = size_t(onScreen.Width()) * onScreen.Height();
        for (size_t p = 0; p < pixels; ++p)
            sink += frame.Colors()[frame.Indices()[p]];
        const loopconv::TBitmap& bitmap = frame.GetBitmap();
        if (!bitmap.Empty())
            sink += bitmap.PixelBGRA(bitmap.Width() - 1, bitmap.Height() - 1);
        if (const loopconv::TMask* mask = frame.Mask(); mask && !mask->Empty())
            sink += mask->At(mask->Width() - 1, mask->Height() - 1);
        sink += frame.DelayEx() + frame.DisposalEx() + frame.GetBoundsRect().Right;
        frame.ReleaseBitmap();
    }
    for (int step = 0; step <= image.GetCount(); ++step)
        sink += static_cast<unsigned>(image.AdvanceAnimation());
    // The canvas is screen-sized: only small screens, so that each run stays fast.
    if (int64_t{image.Width()} * image.Height() <= (int64_t{1} << 16)) {
        loopconv::TGifCompositor compositor(image, 0x123456);
        compositor.SetKeptStates(2);
        compositor.InitGifBackup();
        compositor.DrawUpTo(image.GetCount() - 1);
        compositor.DrawUpTo(image.GetCount() / 2);
        sink += compositor.Canvas().PixelBGRA(0, 0) + compositor.CanvasMask().At(0, 0);
        sink += loopconv::MakeSubImagePreviewBmp(image, image.GetCount() - 1, 0)->PixelBGRA(0, 0);
    }
    volatile unsigned keep = sink; // the reads above must not be optimised away
    (void)keep;
    return 0;
}
