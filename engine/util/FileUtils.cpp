/*
 * Path helpers that work on plain strings by splitting at the last '/' and the last '.', together
 * with std::filesystem queries. The queries pass an error_code, so a failure gives false instead
 * of throwing; only ForceDirectories reports an error. A per-thread random generator supplies the
 * GUID text.
 */
#include "loopconv/FileUtils.h"

#include "loopconv/EngineError.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace loopconv {

std::string AddDirChar(const std::string& folder) {
    if (folder.empty() || folder.back() != kPathDelim)
        return folder + kPathDelim;
    return folder;
}

std::string ExtractFilePath(const std::string& path) {
    // "a/b.gif" gives "a/", and a name with no '/' gives "".
    const auto slash = path.find_last_of(kPathDelim);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path) {
    const auto slash = path.find_last_of(kPathDelim);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& path) {
    const std::string name = ExtractFileName(path);
    // The dot is searched for in the name only, so in "dir.x/file" there is no extension.
    // "a.tar.gz" gives ".gz", and ".profile" is taken whole as the extension.
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    const std::string oldExt = ExtractFileExt(path);
    // "a/b.gif" with ".png" gives "a/b.png"; a path with no extension just gets ext appended.
    return path.substr(0, path.size() - oldExt.size()) + ext;
}

std::string FileNameWithoutExt(const std::string& path) {
    const std::string name = ExtractFileName(path);
    return name.substr(0, name.size() - ExtractFileExt(name).size());
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // u8path converts the UTF-8 text; a path that cannot be examined counts as absent.
    return !path.empty() && fs::is_regular_file(fs::u8path(path), ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(fs::u8path(path), ec);
}

void ForceDirectories(const std::string& folder) {
    if (folder.empty() || DirectoryExists(folder))
        return;
    std::error_code ec;
    fs::create_directories(fs::u8path(folder), ec);
    // The folder is tested again as well as checking ec, so the call throws whenever no folder
    // stands at the path afterwards.
    if (ec || !DirectoryExists(folder))
        throw EConvertError("Cannot create folder \"" + folder + "\": " + ec.message());
}

bool DeleteFileIfExists(const std::string& path) {
    std::error_code ec;
    // Gives false both when nothing was there and when removal failed; neither case is reported.
    return fs::remove(fs::u8path(path), ec);
}

std::string CreateNewGUID() {
    // Each thread has its own generator, seeded once, so concurrent callers share no state.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    const unsigned long long high = generator();
    const unsigned long long low = generator();
    char text[40];
    // The 64 high bits fill the 8-, 4- and 4-digit groups; the low bits fill the last 4- and
    // 12-digit groups.
    std::snprintf(text, sizeof text, "{%08llX-%04llX-%04llX-%04llX-%012llX}", high >> 32,
                  (high >> 16) & 0xFFFF, high & 0xFFFF, low >> 48, low & 0xFFFFFFFFFFFFULL);
    return text;
}

} // namespace loopconv
