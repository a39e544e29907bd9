/*
 * Loads, sizes and saves BMP, JPEG and PNG pictures. Reading picks the decoder from the file's
 * leading bytes rather than its name. WithFileName turns each reading failure, including running
 * out of memory, into an error that names the file. Saving encodes the whole picture in memory
 * first and only then hands the bytes to WriteFileAtomically.
 */
#include "loopconv/ImageFile.h"

#include "imaging/AtomicFile.h"
#include "imaging/BmpDecoder.h"
#include "imaging/BmpEncoder.h"
#include "imaging/JpegDecoder.h"
#include "imaging/JpegEncoder.h"
#include "imaging/PngDecoder.h"
#include "imaging/PngEncoder.h"
#include "loopconv/EngineError.h"
#include "loopconv/FileHandle.h"
#include "loopconv/ImageType.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <system_error>

namespace loopconv {

namespace {

// Far above what a picture within the pixel budget needs, yet a bound on what is read.
constexpr int64_t kMaxImageFileBytes = int64_t{1} << 30;
// Enough for every BMP info header and a PNG's IHDR.
constexpr size_t kHeaderPrefixBytes = 256;

[[noreturn]] void ThrowSystemError(int error) {
    throw EConvertError(std::generic_category().message(error));
}

// An open regular file and its size; throws with the reason only.
TFilePtr OpenImageFile(const std::string& fileName, int64_t& size) {
    TFilePtr file(std::fopen(fileName.c_str(), "rb"));
    if (!file)
        ThrowSystemError(errno);
    struct stat status {};
    if (fstat(fileno(file.get()), &status) != 0)
        ThrowSystemError(errno);
    // Directories, devices and pipes are refused before anything is read.
    if (!S_ISREG(status.st_mode))
        throw EConvertError("not a file");
    size = status.st_size;
    return file;
}

std::vector<uint8_t> ReadWholeFile(const std::string& fileName) {
    int64_t size = 0;
    const TFilePtr file = OpenImageFile(fileName, size);
    // The limit is checked before allocating, so a huge file fails without reserving its size.
    if (size > kMaxImageFileBytes)
        throw EConvertError("the file is too large for a picture");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        ThrowSystemError(std::ferror(file.get()) ? errno : EIO);
    return bytes;
}

[[noreturn]] void ThrowUnknownFormat() {
    throw EConvertError("not a BMP, JPEG or PNG picture");
}

std::string ReadErrorText(const std::string& fileName, const char* reason) {
    return "Cannot read image \"" + fileName + "\": " + reason;
}

// Runs a reading step and names the file in any failure it reports.
template <typename TStep> auto WithFileName(const std::string& fileName, TStep step) {
    // Only EConvertError and bad_alloc are rewrapped; other exceptions pass through unchanged.
    try {
        return step();
    } catch (const EConvertError& error) {
        throw EConvertError(ReadErrorText(fileName, error.what()));
    } catch (const std::bad_alloc&) {
        throw EConvertError(ReadErrorText(fileName, "not enough memory"));
    }
}

TImageSize ImageSizeOfOpenFile(std::FILE* file) {
    uint8_t prefix[kHeaderPrefixBytes];
    // A file shorter than the prefix passes its actual byte count, so the header readers see only
    // real bytes.
    const size_t read = std::fread(prefix, 1, sizeof prefix, file);
    switch (ImageTypeOfBytes(prefix, read)) {
    case ikBMP:
        return BmpImageSize(prefix, read);
    case ikPNG:
        return PngImageSize(prefix, read);
    case ikJPEG:
        // The JPEG size reader works on the stream from its start, not on the prefix.
        std::rewind(file);
        return JpegImageSize(file);
    default:
        ThrowUnknownFormat();
    }
}

} // namespace

std::vector<uint8_t> EncodeImage(const TBitmap& bitmap, TGPImageType type, int quality) {
    switch (type) {
    case itBMP:
        return EncodeBmp(bitmap);
    case itJPEG:
        return EncodeJpeg(bitmap, quality);
    case itPNG:
        // Only PNG keeps the alpha channel; the BMP and JPEG encoders drop it.
        return EncodePngWithAlpha(bitmap);
    }
    // Reached only for a number outside the enum's three values.
    throw EConvertError("unknown image type " + std::to_string(static_cast<int>(type)));
}

void SaveGPImage(const TBitmap& bitmap, const std::string& fileName, TGPImageType type, int quality,
                 bool replace) {
    std::vector<uint8_t> bytes;
    // Only encoding failures get the file name here, and nothing is written unless encoding
    // succeeds.
    try {
        bytes = EncodeImage(bitmap, type, quality);
    } catch (const EConvertError& error) {
        throw EConvertError("Cannot write image \"" + fileName + "\": " + error.what());
    }
    WriteFileAtomically(fileName, bytes.data(), bytes.size(), replace);
}

TBitmap DecodeImage(const uint8_t* data, size_t size) {
    switch (ImageTypeOfBytes(data, size)) {
    case ikBMP:
        return DecodeBmp(data, size);
    case ikPNG:
        return DecodePng(data, size);
    case ikJPEG:
        return DecodeJpeg(data, size);
    default:
        ThrowUnknownFormat();
    }
}

TBitmap LoadImageFile(const std::string& fileName) {
    return WithFileName(fileName, [&] {
        // The whole file, bounded by kMaxImageFileBytes, is read before decoding.
        const std::vector<uint8_t> bytes = ReadWholeFile(fileName);
        return DecodeImage(bytes.data(), bytes.size());
    });
}

TImageSize GPImageSize(const std::string& fileName) {
    return WithFileName(fileName, [&] {
        int64_t size = 0;
        // Only the header prefix is read here, so the size limit on whole files does not apply.
        const TFilePtr file = OpenImageFile(fileName, size);
        return ImageSizeOfOpenFile(file.get());
    });
}

} // namespace loopconv
