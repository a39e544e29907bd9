/*
 * Converts a single still picture. ConvertToVideo checks the frame rate and sets the output size,
 * then hands control to RunVideoConversion, which asks FFDrawFrame for each frame. FFDrawFrame
 * decodes the picture once and delivers that same picture every time. ConvertToImageSerial writes
 * the picture, after the custom draw hook, as the single file numbered 1.
 */
#include "Image2Video.h"

#include "FrameTimeline.h"
#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"
#include "loopconv/ImageFile.h"
#include "loopconv/ImageSerialNames.h"

namespace loopconv {

void TImage2Video::ReadImageSize() {
    const TImageSize size = GPImageSize(Flags().SrcFile);
    FImageWidth = size.Width;
    FImageHeight = size.Height;
}

int32_t TImage2Video::VideoFrameCount() {
    return StillImageVideoFrameCount(Flags().Duration, Flags().VideoConfig.FrameRate);
}

int TImage2Video::FFDrawFrame(TYUVFrameBuffer& buffer, int64_t n) {
    if (n > VideoFrameCount())
        return -1;
    // The first call loads the picture and runs FlattenOverBlack on it; later calls reuse the
    // stored picture.
    if (!FVideoPicture) {
        FVideoPicture = LoadImageFile(Flags().SrcFile);
        FlattenOverBlack(*FVideoPicture);
    }
    DeliverPicture(*FVideoPicture, buffer, n);
    return 0;
}

void TImage2Video::ConvertToVideo() {
    LogOut("");
    LogOut("Start convert file to video: " + Flags().SrcFile);
    ForceDirectories(ExtractFilePath(Flags().DestFile));
    // The frame rate is checked before any size is set or conversion starts.
    if (Flags().VideoConfig.FrameRate <= 0)
        throw EConvertError("Invalid frame rate: " + std::to_string(Flags().VideoConfig.FrameRate));
    if (Flags().OriginalSize) {
        ReadImageSize();
        SetOutputSize(FImageWidth, FImageHeight);
    } else {
        SetOutputSize(Flags().VideoConfig.Width, Flags().VideoConfig.Height);
    }
    RunVideoConversion(false);
}

void TImage2Video::ConvertToImageSerial() {
    LogOut("");
    LogOut("Start extract image serial: " + Flags().SrcFile);
    // The number is an unpadded "1", which is what ImageSerialDigits(1) would give.
    const std::string fileName =
        Flags().DestFile + Flags().ImagePrefix + "1" + ImageSerialExtension(Flags().ImageFormat);
    TBitmap picture = LoadImageFile(Flags().SrcFile);
    const TGPImageType type = ImageTypeOfFormat(Flags().ImageFormat);
    // The hook draws on the picture before it is saved, so its marks end up in the file.
    if (Config().OnCustomDraw) {
        TFrameSurface surface{picture.Bits(), picture.Width(), picture.Height(), picture.Stride(),
                              type == itPNG};
        Config().OnCustomDraw(surface, picture.Width(), picture.Height(), 0, 1);
    }
    // Only now, so a source that cannot be read leaves no new folder.
    ForceDirectories(Flags().DestFile);
    SaveGPImage(picture, fileName, type, Flags().ImageQuality, MayReplace());
    PostProgressMessage(100);
    PostSuccessMessage();
}

} // namespace loopconv
