/*
 * Checks the image-file layer. It covers the mapping between format types, names, record numbers
 * and keywords, and SaveGPImage keeping an existing file and leaving nothing behind when any stage
 * fails. It also covers WriteFileAtomically, LoadImageFile telling the format from content and
 * naming the file and cause when it cannot read, and GPImageSize reading sizes from headers alone.
 * Errors are checked as EConvertError text through ErrorOf.
 */
#include "FileSizeLimit.h"
#include "ImagingFixtures.h"
#include "TestGif.h"

#include "imaging/AtomicFile.h"
#include "imaging/BmpEncoder.h"
#include "imaging/JpegEncoder.h"
#include "imaging/PngEncoder.h"
#include "loopconv/EngineError.h"
#include "loopconv/ImageFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

#include <filesystem>
#include <string>
#include <vector>

using namespace loopconv;
using testing::AllOf;
using testing::HasSubstr;
using testing_support::ReadBytes;
using testing_support::TTempDir;
using testing_support::WriteBytes;

namespace {

// Names come in directory iteration order; callers only compare counts or a single entry, which do
// not depend on that order.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Runs the call and returns the EConvertError text it throws ("" when it does not throw).
template <typename TCall> std::string ErrorOf(TCall call) {
    try {
        call();
    } catch (const EConvertError& error) {
        return error.what();
    }
    return "";
}

struct TSaveCase {
    TGPImageType Type;
    int MaxDifference; // per channel, against the saved bitmap
    // Decides whether MaxChannelDifference compares alpha too.
    bool KeepsAlpha;
};

void PrintTo(const TSaveCase& param, std::ostream* out) {
    *out << ImageTypeName(param.Type);
}

class SaveGPImageTest : public testing::TestWithParam<TSaveCase> {};

} // namespace

TEST(GPImageTypeTest, NamesRoundTripAndUnknownNamesAreRefused) {
    for (TGPImageType type : {itBMP, itJPEG, itPNG})
        EXPECT_EQ(ImageTypeFromName(ImageTypeName(type)), type);
    // Names are the enum spellings with exact case, so "itPng" is refused.
    EXPECT_STREQ(ImageTypeName(itJPEG), "itJPEG");
    EXPECT_EQ(ImageTypeFromName("itPng"), std::nullopt);
    EXPECT_EQ(ImageTypeFromName(""), std::nullopt);
    // A value outside the enum gives an empty name rather than a throw.
    EXPECT_STREQ(ImageTypeName(static_cast<TGPImageType>(7)), "");
}

// The one mapping from a record's number and a typed word to a format, for every caller.
TEST(GPImageTypeTest, RecordNumbersAndKeywordsMapToOneFormat) {
    // Only 0 and 2 select BMP and PNG; every other number tested, including 3 and 255, maps to
    // JPEG.
    const std::tuple<int, TGPImageType, const char*> numbers[] = {{0, itBMP, ".bmp"},
                                                                  {1, itJPEG, ".jpg"},
                                                                  {2, itPNG, ".png"},
                                                                  {3, itJPEG, ".jpg"},
                                                                  {255, itJPEG, ".jpg"}};
    for (const auto& [number, type, extension] : numbers) {
        EXPECT_EQ(ImageTypeOfFormat(static_cast<uint8_t>(number)), type) << number;
        EXPECT_STREQ(ImageTypeExtension(ImageTypeOfFormat(static_cast<uint8_t>(number))),
                     extension);
    }
    // Keywords ignore case and accept "jpg" and "Bitmap", but are not trimmed: "png " with a
    // trailing space is refused.
    const std::pair<const char*, std::optional<TGPImageType>> words[] = {
        {"png", itPNG},        {"PNG", itPNG},     {"jpeg", itJPEG},
        {"JPG", itJPEG},       {"Bitmap", itBMP},  {"bmp", itBMP},
        {"gif", std::nullopt}, {"", std::nullopt}, {"png ", std::nullopt}};
    for (const auto& [word, type] : words)
        EXPECT_EQ(ImageTypeFromKeyword(word), type) << word;
}

TEST_P(SaveGPImageTest, SavedFileLoadsBackWithItsSize) {
    const TSaveCase& param = GetParam();
    TTempDir dir;
    // JPEG is lossy, so it gets a smooth picture that its tolerance of 48 covers. The others get
    // the sharp pattern and must match exactly.
    const TBitmap picture = param.Type == itJPEG ? imaging_test::MakeSmoothPicture(33, 21)
                                                 : imaging_test::MakePattern(33, 21);
    // With no extension, the loader and GPImageSize must tell the format from the file's bytes.
    const std::string file = dir.File("out");
    SaveGPImage(picture, file, param.Type, 95);

    const TBitmap loaded = LoadImageFile(file);
    EXPECT_LE(imaging_test::MaxChannelDifference(loaded, picture, param.KeepsAlpha),
              param.MaxDifference);
    // Formats without alpha must read back opaque.
    if (!param.KeepsAlpha) {
        EXPECT_EQ(loaded.PixelBGRA(3, 3) >> 24, 255u);
    }
    const TImageSize size = GPImageSize(file);
    EXPECT_EQ(size.Width, 33);
    EXPECT_EQ(size.Height, 21);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"out"}); // no leftovers
}

INSTANTIATE_TEST_SUITE_P(AllTypes, SaveGPImageTest,
                         testing::Values(TSaveCase{itBMP, 0, false}, TSaveCase{itJPEG, 48, false},
                                         TSaveCase{itPNG, 0, true}),
                         [](const auto& info) {
                             return std::string(ImageTypeName(info.param.Type));
                         });

TEST(SaveGPImageFailureTest, UnwritablePlacesThrowNamingTheFileAndLeaveNothing) {
    TTempDir dir;
    WriteBytes(dir.File("plain"), {1, 2, 3});
    std::filesystem::create_directory(dir.File("folder"));
    const TBitmap picture(4, 4);
    // Three ways to be unwritable: a missing parent folder, a parent that is a plain file, and a
    // target that is itself a folder.
    for (const std::string& target :
         {dir.File("missing/x.png"), dir.File("plain/x.png"), dir.File("folder")}) {
        EXPECT_THAT(ErrorOf([&] { SaveGPImage(picture, target, itPNG, 90); }),
                    AllOf(HasSubstr("Cannot write file"), HasSubstr(target)));
    }
    EXPECT_EQ(ReadBytes(dir.File("plain")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));
    // Only "plain" and "folder" remain.
    EXPECT_EQ(FolderEntries(dir.Path()).size(), 2u); // no temporary file
}

// A write that fails half-way, as on a full disk, keeps the existing file and leaves no
// temporary one. A file-size limit makes it fail for root too, where a read-only folder would
// not.
TEST(SaveGPImageFailureTest, AWriteFailingHalfWayKeepsTheExistingFile) {
    TTempDir dir;
    const std::string file = dir.File("old.bmp");
    WriteBytes(file, {9, 9});
    // At 256 × 256, the BMP is 54 + 768 × 256 = 196662 bytes, far over the 16 KiB limit, so the
    // write stops part-way. The lambda reports through its return value, with 0 meaning the error
    // named both the file and the cause.
    const int result = testing_support::RunWithFileSizeLimit(16 * 1024, [&] {
        const std::string error = ErrorOf([&] { SaveGPImage(TBitmap(256, 256), file, itBMP, 90); });
        return error.find(file) != std::string::npos &&
                       error.find("File too large") != std::string::npos
                   ? 0
                   : 1;
    });
    EXPECT_EQ(result, 0) << "no error naming the file and the cause";
    EXPECT_EQ(ReadBytes(file), (std::vector<uint8_t>{9, 9}));
    EXPECT_EQ(FolderEntries(dir.Path()).size(), 1u);
}

TEST(SaveGPImageFailureTest, FailedEncodingLeavesTheExistingFileAlone) {
    TTempDir dir;
    const std::string file = dir.File("old.png");
    WriteBytes(file, {5, 6, 7});
    // An empty bitmap fails while encoding, before the file is touched.
    EXPECT_THAT(ErrorOf([&] { SaveGPImage(TBitmap(), file, itPNG, 90); }),
                AllOf(HasSubstr("Cannot write image"), HasSubstr(file)));
    EXPECT_THAT(ErrorOf([&] { SaveGPImage(TBitmap(2, 2), file, TGPImageType(3), 90); }),
                HasSubstr("unknown image type 3"));
    EXPECT_EQ(ReadBytes(file), (std::vector<uint8_t>{5, 6, 7}));
    EXPECT_EQ(FolderEntries(dir.Path()).size(), 1u);
}

TEST(WriteFileAtomicallyTest, ReplacesALongerFileCompletely) {
    TTempDir dir;
    const std::string file = dir.File("data.bin");
    WriteBytes(file, std::vector<uint8_t>(1000, 0xAA));
    const uint8_t fresh[] = {1, 2, 3};
    WriteFileAtomically(file, fresh, sizeof fresh);
    EXPECT_EQ(ReadBytes(file), (std::vector<uint8_t>{1, 2, 3}));
    // A null pointer with zero length is accepted and leaves an empty file.
    WriteFileAtomically(file, nullptr, 0);
    EXPECT_TRUE(ReadBytes(file).empty());
    // Only data.bin remains after both replacements.
    EXPECT_EQ(FolderEntries(dir.Path()).size(), 1u);
}

TEST(LoadImageFileTest, UnreadableFilesThrowNamingTheFile) {
    TTempDir dir;
    const TBitmap picture = imaging_test::MakePattern(30, 20);
    const std::vector<uint8_t> png = EncodePng(picture, nullptr);
    const std::vector<uint8_t> jpeg = EncodeJpeg(picture, 80);
    const std::vector<uint8_t> bmp = EncodeBmp(picture);
    // Each cut keeps the first half of a valid file, so the format is recognised but the data ends
    // early.
    WriteBytes(dir.File("cut.png"), {png.begin(), png.begin() + png.size() / 2});
    WriteBytes(dir.File("cut.jpg"), {jpeg.begin(), jpeg.begin() + jpeg.size() / 2});
    WriteBytes(dir.File("cut.bmp"), {bmp.begin(), bmp.begin() + bmp.size() / 2});
    WriteBytes(dir.File("empty.png"), {});
    WriteBytes(dir.File("text.png"), {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    // A valid GIF still fails, since only BMP, JPEG and PNG are read.
    testing_support::TTestGif gif{2, 2, {0x000000, 0xFFFFFF}, 0, {}};
    gif.Frames.push_back(testing_support::SolidFrame(0, 0, 2, 2, 1));
    testing_support::WriteTestGif(dir.File("anim.gif"), gif);
    std::filesystem::create_directory(dir.File("folder.png"));

    const struct {
        const char* Name;
        const char* Reason;
    } cases[] = {
        {"cut.png", "the PNG file is truncated"},
        {"cut.jpg", "the JPEG file is truncated"},
        {"cut.bmp", "the BMP file is truncated"},
        {"empty.png", "not a BMP, JPEG or PNG picture"},
        {"text.png", "not a BMP, JPEG or PNG picture"},
        {"anim.gif", "not a BMP, JPEG or PNG picture"},
        {"folder.png", "not a file"},
        {"missing.png", "No such file or directory"},
    };
    for (const auto& bad : cases) {
        const std::string file = dir.File(bad.Name);
        // The message quotes the path and then gives the cause, which for a missing file is the
        // operating system's text.
        EXPECT_THAT(ErrorOf([&] { LoadImageFile(file); }),
                    AllOf(HasSubstr("Cannot read image \"" + file + "\""), HasSubstr(bad.Reason)))
            << bad.Name;
    }
}

TEST(GPImageSizeTest, ReadsHeadersOnly) {
    TTempDir dir;
    const TBitmap picture = imaging_test::MakePattern(45, 17);
    // Pixel data cut away: the size is still known, the picture is not.
    for (const auto& [name, bytes] : {std::pair{"a.bmp", EncodeBmp(picture)},
                                      {"a.png", EncodePng(picture, nullptr)},
                                      {"a.jpg", EncodeJpeg(picture, 90)}}) {
        const std::string file = dir.File(name);
        WriteBytes(file, {bytes.begin(), bytes.begin() + bytes.size() * 2 / 3});
        const TImageSize size = GPImageSize(file);
        EXPECT_EQ(size.Width, 45) << name;
        EXPECT_EQ(size.Height, 17) << name;
        EXPECT_THROW(LoadImageFile(file), EConvertError) << name;
    }
    // Even the header-only reader names the file when it cannot open it.
    EXPECT_THAT(ErrorOf([&] { GPImageSize(dir.File("none.jpg")); }),
                HasSubstr(dir.File("none.jpg")));
}
