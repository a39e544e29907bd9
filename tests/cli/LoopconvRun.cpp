/*
 * Shared helpers for the loopconv command-line tests. Loopconv runs the built binary through the
 * shell under a timeout, captures its standard error into stderr.txt in the given folder, and
 * returns the exit code with that text. Each call overwrites the capture left by the previous run
 * in the same folder. The remaining helpers make small test GIFs and read files, folder listings
 * and the last line of output.
 */
#include "LoopconvRun.h"

#include "JobFixtures.h"
#include "Probe.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace testing_support;

const std::string kLoopconv = LOOPCAST_BINARY_DIR "/bin/loopconv";

TLoopconvRun Loopconv(const TTempDir& dir, const std::string& arguments) {
    const std::string errFile = dir.File("stderr.txt");
    const TCommandResult result = RunCommand("timeout 120 " + Quote(kLoopconv) + " " + arguments +
                                             " </dev/null 2>" + Quote(errFile));
    return {result.ExitCode, ReadFileText(errFile)};
}

std::string MakeGif(const TTempDir& dir, const std::string& name, int frames) {
    WriteTestGif(dir.File(name), ColourCycleGif(20, 10, frames));
    return dir.File(name);
}

std::string LastLine(const std::string& text) {
    // Trailing newlines are skipped. For "a\nb\n\n", end is 2 and start is 1, giving substr(2, 1)
    // = "b". With no newline, start is npos and end - start wraps to end + 1, so "abc" yields the
    // whole text. An empty text yields "".
    const auto end = text.find_last_not_of('\n');
    const auto start = text.find_last_of('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

std::string ReadFileText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // The file is read whole in binary mode; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    // directory_iterator throws filesystem_error when the folder is missing. An empty prefix
    // matches every entry, which the tests use to count a folder's contents.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix))
            names.push_back(entry.path().filename().string());
    return names;
}
