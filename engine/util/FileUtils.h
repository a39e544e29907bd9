#pragma once

#include <string>

namespace loopconv {

// Paths are UTF-8 strings; folders end with '/', the path delimiter.
inline constexpr char kPathDelim = '/';

std::string AddDirChar(const std::string& folder);
std::string ExtractFilePath(const std::string& path); // folder with trailing '/', or ""
std::string ExtractFileName(const std::string& path);
std::string ExtractFileExt(const std::string& path); // ".gif"; "" when there is none
std::string ChangeFileExt(const std::string& path, const std::string& ext);
std::string FileNameWithoutExt(const std::string& path); // "dir/a.b.gif" -> "a.b"
bool FileExists(const std::string& path);                // a regular file, not a folder
bool DirectoryExists(const std::string& path);
// Creates the folder with all missing parents; throws EConvertError naming it on failure.
void ForceDirectories(const std::string& folder);
bool DeleteFileIfExists(const std::string& path);
// A fresh random GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string CreateNewGUID();

} // namespace loopconv
