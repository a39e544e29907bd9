#include "Gif2Video.h"
#include "JobFixtures.h"
#include "gifpak/GifImage.h"
#include "util/EngineError.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace loopconv;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Files of the folder, counting half-written temporaries separately.
struct TFolderCount {
    int Images = 0;
    int Temporaries = 0;
};

TFolderCount CountFiles(const std::string& folder) {
    TFolderCount count;
    if (!fs::is_directory(folder))
        return count;
    for (const auto& entry : fs::directory_iterator(folder))
        (entry.path().filename().string().front() == '.' ? count.Temporaries : count.Images)++;
    return count;
}

int DrawableFrames(const std::string& file) {
    TGIFImage gif;
    gif.LoadFromFile(file);
    int drawable = 0;
    for (int i = 0; i < gif.GetCount(); ++i)
        drawable += gif.GetImage(i).GetBounds(3) != 0 && gif.GetImage(i).GetBounds(4) != 0;
    return drawable;
}

} // namespace

// Every real-world GIF either becomes one image per drawable frame, or fails with an error
// that names the file and leaves no half-written file behind.
TEST(ImageSerialCorpus, EveryGifExportsOrFailsClearly) {
    const fs::path corpus{LOOPCAST_CORPUS};
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    int converted = 0, refused = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (entry.path().extension() != ".gif")
            continue;
        const std::string file = entry.path().string();
        for (int format : {0, 2}) {
            TTempDir dir;
            TConvertFlagV task = MakeImageTask(file, dir.File("out/"), format);
            TGif2Video job(task, MakeRunConfig(nullptr, TConvertMode::cmImageSerial, dir.Path()));
            try {
                job.ConvertToImageSerial();
                EXPECT_EQ(CountFiles(dir.File("out")).Images, DrawableFrames(file)) << file;
                ++converted;
            } catch (const EConvertError& error) {
                EXPECT_NE(std::string(error.what()).find(entry.path().filename().string()),
                          std::string::npos)
                    << error.what();
                ++refused;
            }
            EXPECT_EQ(CountFiles(dir.File("out")).Temporaries, 0) << file;
        }
    }
    EXPECT_GT(converted, 300);
    std::cout << converted << " exports, " << refused << " refusals\n";
}
