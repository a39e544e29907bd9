// The image-sequence half of TGif2Video: one numbered image file per drawable GIF frame.
#include "Gif2Video.h"

#include "GifCompositor.h"
#include "ImageSerialNames.h"
#include "gifpak/GifImage.h"
#include "imaging/BackgroundFileWriter.h"
#include "imaging/ImageFile.h"
#include "util/FileUtils.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace loopconv {

namespace {

// What one image file needs once the canvas has moved on.
struct TCanvasSnapshot {
    TBitmap Picture;
};

TGPImageType ImageTypeOf(uint8_t imageFormat) {
    return imageFormat == 0 ? itBMP : (imageFormat == 2 ? itPNG : itJPEG);
}

// The canvas as a 32-bit picture whose alpha follows the mask (PNG keeps transparency).
void ApplyMaskAsAlpha(TBitmap& picture, const TMask& mask) {
    for (int y = 0; y < picture.Height(); ++y) {
        uint8_t* row = picture.ScanLine(y);
        const uint8_t* transparent = mask.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x)
            row[x * 4 + 3] = transparent[x] ? 0 : 255;
    }
}

} // namespace

void TGif2Video::ConvertToImageSerial() {
    LogOut("");
    LogOut("Start extract image serial: " + Flags().SrcFile);
    ForceDirectories(Flags().DestFile);
    const std::string extension = ImageSerialExtension(Flags().ImageFormat);
    CreateGifObj();
    InitGifBackup();
    const int count = FGif->GetCount();
    const int digits = ImageSerialDigits(count);
    TBackgroundFileWriter writer;
    for (int i = 0; i < count; ++i) {
        const TGIFSubImage& frame = FGif->GetImage(i);
        if (frame.GetBounds(3) == 0 || frame.GetBounds(4) == 0)
            continue;
        const std::string fileName =
            ImageSerialFileName(Flags().DestFile, Flags().ImagePrefix, i + 1, digits, extension);
        SaveSubImageFile(writer, fileName, i);
        char line[64];
        std::snprintf(line, sizeof line, "SaveSubImageFile over: Index %d", i);
        LogOut(line);
        PostProgressMessage(static_cast<int>(std::lround((i + 1) * 100.0 / count)));
    }
    writer.Finish();
    PostSuccessMessage();
}

void TGif2Video::SaveSubImageFile(TBackgroundFileWriter& writer, const std::string& fileName,
                                  int index) {
    FCompositor->DrawFrame(index);
    auto snapshot = std::make_shared<TCanvasSnapshot>();
    snapshot->Picture = FCompositor->Canvas();
    const TGPImageType type = ImageTypeOf(Flags().ImageFormat);
    if (type == itPNG)
        ApplyMaskAsAlpha(snapshot->Picture, FCompositor->CanvasMask());
    if (Config().OnCustomDraw) {
        // The hook runs here, on the job's thread, never on the writer threads.
        TBitmap& picture = snapshot->Picture;
        TFrameSurface surface{picture.Bits(), picture.Width(), picture.Height(), picture.Stride(),
                              type == itPNG};
        Config().OnCustomDraw(surface, picture.Width(), picture.Height(), index, FGif->GetCount());
    }
    const int quality = Flags().ImageQuality;
    writer.Add(fileName,
               [snapshot, type, quality] { return EncodeImage(snapshot->Picture, type, quality); });
    FCompositor->DisposeFrame(index);
}

} // namespace loopconv
