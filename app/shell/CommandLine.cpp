/*
 * Reads the arguments after the program name into a TCmdLine for an unattended conversion, or
 * returns an empty one for a normal start. Command-line mode needs the first argument to name an
 * existing non-folder; each later position is read as output, format keyword or quality depending
 * on what the argument before it turned out to be. FilesToAdd separately takes the files that
 * follow a leading "--add".
 */
#include "shell/CommandLine.h"

#include "loopconv/FileUtils.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <strings.h>

namespace loopconv {

namespace {

constexpr int32_t kDefaultQuality = 90;

int32_t QualityOf(const std::string& text) {
    // The whole text must be a decimal integer: "75" gives 75, while "", "75%", "abc" or a value
    // out of int32 range give 90. "-5" is kept as -5.
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return kDefaultQuality;
    return value;
}

// Any existing file, also one that cannot be converted (a FIFO, an unreadable file): the
// unattended run then says what is wrong with it. A folder is no file.
bool NamesExistingFile(const std::string& path) {
    std::error_code error;
    // The error_code overload throws nothing; on error the status reports no file, so the result
    // is false.
    const auto status = std::filesystem::status(std::filesystem::u8path(path), error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

} // namespace

bool IsImageFormatKeyword(const std::string& text) {
    // strcasecmp compares ignoring ASCII letter case.
    static constexpr std::array kKeywords{"PNG", "JPEG", "BITMAP"};
    for (const char* keyword : kKeywords)
        if (strcasecmp(text.c_str(), keyword) == 0)
            return true;
    return false;
}

TCmdLine ParseCommandLine(const std::vector<std::string>& args) {
    TCmdLine result;
    result.CmdLineMode = !args.empty() && NamesExistingFile(args[0]);
    // Not a file: a normal start, with every other field left at its default.
    if (!result.CmdLineMode)
        return result;
    result.CmdInputFile = args[0];
    // "in.avi PNG 80" gives format PNG and quality 80; "in.avi dir JPEG 70" gives output dir,
    // format JPEG and quality 70.
    if (args.size() >= 2) {
        if (IsImageFormatKeyword(args[1]))
            result.CmdImageFormat = args[1];
        else
            result.CmdOutput = args[1];
    }
    if (args.size() >= 3) {
        // When the second argument was an output and the third is no keyword, the third is
        // ignored.
        if (result.CmdImageFormat.empty() && IsImageFormatKeyword(args[2]))
            result.CmdImageFormat = args[2];
        else if (!result.CmdImageFormat.empty())
            result.CmdImageQuality = QualityOf(args[2]);
    }
    // A fourth argument is always read as quality and replaces one read from the third.
    if (args.size() >= 4)
        result.CmdImageQuality = QualityOf(args[3]);
    // A format with no quality, or with quality "0", ends at 90.
    if (!result.CmdImageFormat.empty() && result.CmdImageQuality == 0)
        result.CmdImageQuality = kDefaultQuality;
    return result;
}

std::vector<std::string> FilesToAdd(const std::vector<std::string>& args) {
    // Only an exact "--add" as the first argument counts; "--add" alone yields an empty list.
    if (args.empty() || args[0] != kAddOption)
        return {};
    return {args.begin() + 1, args.end()};
}

} // namespace loopconv
