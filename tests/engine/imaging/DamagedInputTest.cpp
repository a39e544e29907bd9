#include "ImagingFixtures.h"

#include "imaging/BmpEncoder.h"
#include "imaging/JpegEncoder.h"
#include "imaging/PngEncoder.h"
#include "loopconv/EngineError.h"
#include "loopconv/ImageFile.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace loopconv;

namespace {

// Damage that real files suffer: flipped bytes, a cut, bytes lost in the middle.
std::vector<uint8_t> Damage(std::vector<uint8_t> bytes, std::mt19937& random) {
    std::uniform_int_distribution<size_t> position(0, bytes.size() - 1);
    switch (random() % 3) {
    case 0:
        for (int i = 0; i < 4; ++i)
            bytes[position(random)] = static_cast<uint8_t>(random());
        break;
    case 1:
        bytes.resize(position(random));
        break;
    default: {
        const size_t from = position(random);
        bytes.erase(bytes.begin() + from, bytes.begin() + std::min(bytes.size(), from + 64));
    }
    }
    return bytes;
}

} // namespace

// Every damaged file decodes to something of a sane size or fails with EConvertError; nothing
// crashes, hangs or throws anything else (run under the sanitizers to see memory faults).
TEST(DamagedInputTest, DecodersFailCleanlyOnDamagedFiles) {
    const TBitmap picture = imaging_test::MakeSmoothPicture(48, 32);
    const std::vector<std::vector<uint8_t>> originals = {
        EncodeBmp(picture), EncodePng(picture, nullptr), EncodePngWithAlpha(picture),
        EncodeJpeg(picture, 75), EncodeJpeg(picture, 95)};
    std::mt19937 random(20240611);
    int failures = 0;
    for (int round = 0; round < 300; ++round) {
        for (const auto& original : originals) {
            const std::vector<uint8_t> damaged = Damage(original, random);
            try {
                const TBitmap bitmap = DecodeImage(damaged.data(), damaged.size());
                EXPECT_LE(static_cast<int64_t>(bitmap.Width()) * bitmap.Height(), kMaxImagePixels);
            } catch (const EConvertError&) {
                ++failures;
            }
        }
    }
    EXPECT_GT(failures, 0); // the damage reached the decoders' checks
}
