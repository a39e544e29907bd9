#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

namespace fs = std::filesystem;

// The engine must stay usable without a display: no Qt header, no Qt library.
TEST(EngineBoundary, NoEngineSourceIncludesQt) {
    const std::regex qtInclude(R"(#\s*include\s*[<"]Q[A-Za-z]*[/>"])");
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(LOOPCAST_SOURCE_DIR "/engine")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line))
            EXPECT_FALSE(std::regex_search(line, qtInclude)) << entry.path() << ": " << line;
        ++checked;
    }
    EXPECT_GT(checked, 5);
}

TEST(EngineBoundary, SharedLibraryLinksNoQt) {
    const std::string command = "ldd " LOOPCAST_BINARY_DIR "/lib/libloopconv.so";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    std::array<char, 512> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe.get()))
        output += buffer.data();
    EXPECT_NE(output.find("libstdc++"), std::string::npos) << output;
    EXPECT_EQ(output.find("libQt"), std::string::npos) << output;
}
