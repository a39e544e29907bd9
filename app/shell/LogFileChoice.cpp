/*
 * Chooses which log file to append to in a folder. It lists the Log*.txt files, picks the
 * highest-numbered one, and moves on to the next number once that file is past the size limit.
 */
#include "shell/LogFileChoice.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

namespace loopconv {

namespace {

namespace fs = std::filesystem;

bool IsLogFileName(const std::string& name) {
    // Seven is the length of "Log" plus ".txt", so "Log.txt" is the shortest name accepted.
    return name.size() >= 7 && name.starts_with("Log") && name.ends_with(".txt");
}

std::vector<std::string> ListLogFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // Errors end the listing quietly. A missing folder yields no names and therefore "Log.txt".
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && IsLogFileName(it->path().filename().string()))
            names.push_back(it->path().filename().string());
    // Sorting settles ties: only a strictly larger number replaces best, so the first name in
    // order keeps the place.
    std::sort(names.begin(), names.end());
    return names;
}

// "Log7.txt" -> 7; "Log.txt", "LogX.txt" -> 0.
long long LogNumber(const std::string& name) {
    const std::string digits = name.substr(3, name.size() - 7);
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return 0;
    return value;
}

bool IsSmallEnough(const std::string& path) {
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    // A size that cannot be read counts as too big, so a new number is started.
    return !error && size <= kMaxLogFileSize;
}

} // namespace

std::string ChooseLogFileName(const std::string& folder) {
    const std::vector<std::string> names = ListLogFiles(folder);
    if (names.empty())
        return folder + "Log.txt";
    size_t best = 0;
    long long bestNumber = 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (const long long number = LogNumber(names[i]); number > bestNumber) {
            best = i;
            bestNumber = number;
        }
    if (IsSmallEnough(folder + names[best]))
        return folder + names[best];
    // An oversized Log7.txt gives Log8.txt. When best is Log.txt (number 0), the next file is
    // Log1.txt.
    return folder + "Log" + std::to_string(bestNumber + 1) + ".txt";
}

} // namespace loopconv
