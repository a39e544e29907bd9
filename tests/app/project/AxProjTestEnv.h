#pragma once

#include "TestGif.h"
#include "project/AxConfig.h"

#include <cstdlib>
#include <string>

// Points the user data folder at a fresh temporary folder and starts from a
// default configuration, so that tests never read or write the user's own
// settings.
class TAxProjTestEnv {
public:
    TAxProjTestEnv() {
        setenv("XDG_DATA_HOME", Dir.Path().c_str(), 1);
        loopconv::ResetConfig(nullptr);
    }
    ~TAxProjTestEnv() { loopconv::ResetConfig(nullptr); }

    // A one-frame GIF of the given size with a red background colour.
    std::string Gif(const std::string& name, int width, int height) const {
        testing_support::TTestGif gif{width, height, {0x0000FF, 0xFF0000}, 1, {}};
        gif.Frames.push_back(testing_support::SolidFrame(0, 0, width, height, 0));
        const std::string path = Dir.File(name);
        testing_support::WriteTestGif(path, gif);
        return path;
    }

    testing_support::TTempDir Dir;
};
