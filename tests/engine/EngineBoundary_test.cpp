#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kEngineDir = LOOPCAST_SOURCE_DIR "/engine";
const fs::path kPublicDir = kEngineDir / "include";

std::string RunCommand(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe)
        return {};
    std::string output;
    std::array<char, 4096> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe.get()))
        output += buffer.data();
    return output;
}

std::vector<fs::path> SourcesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto ext = entry.path().extension();
        if (ext == ".cpp" || ext == ".h")
            files.push_back(entry.path());
    }
    return files;
}

// The quoted includes of a file, with their line for messages.
std::vector<std::string> QuotedIncludes(const fs::path& file) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> names;
    std::ifstream in(file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
        if (std::regex_search(line, match, include))
            names.push_back(match[1]);
    return names;
}

// Includes the engine does not offer: a header of engine/ outside include/loopconv/.
bool IsEngineInternal(const std::string& name) {
    return fs::exists(kEngineDir / name) && !fs::exists(kPublicDir / name);
}

// Every identifier the public headers mention.
std::set<std::string> PublicHeaderWords() {
    static const std::regex word(R"(\w+)");
    std::set<std::string> words;
    for (const auto& file : SourcesUnder(kPublicDir / "loopconv")) {
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it)
            words.insert(it->str());
    }
    return words;
}

} // namespace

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
    const std::string output = RunCommand("ldd " LOOPCAST_BINARY_DIR "/lib/libloopconv.so");
    EXPECT_NE(output.find("libstdc++"), std::string::npos) << output;
    EXPECT_EQ(output.find("libQt"), std::string::npos) << output;
}

// The programs see the engine only through include/loopconv/.
TEST(EngineBoundary, ProgramsIncludeOnlyPublicEngineHeaders) {
    int checked = 0;
    for (const char* program : {"app", "cli"}) {
        for (const auto& file : SourcesUnder(fs::path(LOOPCAST_SOURCE_DIR) / program)) {
            for (const auto& name : QuotedIncludes(file))
                EXPECT_FALSE(IsEngineInternal(name)) << file << " includes " << name;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

// A public header that included an internal one would hand the internal one to the programs,
// and one that included a library's header would make them build against that library.
TEST(EngineBoundary, PublicHeadersIncludeOnlyPublicHeadersAndTheStandardLibrary) {
    static const std::regex angled(R"(^\s*#\s*include\s*<([^>]+)>)");
    const auto headers = SourcesUnder(kPublicDir / "loopconv");
    EXPECT_GT(headers.size(), 10u);
    for (const auto& file : headers) {
        for (const auto& name : QuotedIncludes(file))
            EXPECT_TRUE(name.starts_with("loopconv/") && fs::exists(kPublicDir / name))
                << file << " includes " << name;
        std::ifstream in(file);
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (std::regex_search(line, match, angled)) {
                EXPECT_EQ(match[1].str().find_first_of("./"), std::string::npos)
                    << file << " includes <" << match[1] << ">";
            }
        }
    }
}

// With hidden visibility the library exports what its public headers declare, and the
// standard library's template instantiations (weak, not ours to hide); nothing of the encoder,
// GIF or imaging layers behind them.
TEST(EngineBoundary, SharedLibraryExportsOnlyPublicNames) {
    const std::string symbols =
        RunCommand("nm -D --defined-only -C " LOOPCAST_BINARY_DIR "/lib/libloopconv.so");
    const std::set<std::string> publicWords = PublicHeaderWords();
    static const std::regex ourName(R"(loopconv::(\w+))");
    std::istringstream lines(symbols);
    std::string line;
    int ours = 0;
    while (std::getline(lines, line)) {
        // "<address> <type> <name>"
        const auto typeAt = line.find(' ');
        ASSERT_NE(typeAt, std::string::npos) << line;
        const char type = line.at(typeAt + 1);
        const std::string name = line.substr(typeAt + 3);
        const bool weak = type == 'W' || type == 'V' || type == 'u';
        if (name.find("loopconv::") == std::string::npos) {
            EXPECT_TRUE(weak && name.find("std::") != std::string::npos) << line;
            continue;
        }
        ++ours;
        for (std::sregex_iterator it(name.begin(), name.end(), ourName), end; it != end; ++it)
            EXPECT_TRUE(publicWords.contains((*it)[1].str()))
                << "exported but not public: " << (*it)[1] << " in " << name;
    }
    EXPECT_GT(ours, 50) << symbols;
}
