#pragma once

#include "loopconv/Export.h"
#include <string>

namespace loopconv {

// Paths are UTF-8 strings; folders end with '/', the path delimiter.
inline constexpr char kPathDelim = '/';

LOOPCONV_API std::string AddDirChar(const std::string& folder);
LOOPCONV_API std::string
ExtractFilePath(const std::string& path); // folder with trailing '/', or ""
LOOPCONV_API std::string ExtractFileName(const std::string& path);
LOOPCONV_API std::string ExtractFileExt(const std::string& path); // ".gif"; "" when there is none
LOOPCONV_API std::string ChangeFileExt(const std::string& path, const std::string& ext);
LOOPCONV_API std::string FileNameWithoutExt(const std::string& path); // "dir/a.b.gif" -> "a.b"
LOOPCONV_API bool FileExists(const std::string& path); // a regular file, not a folder
LOOPCONV_API bool DirectoryExists(const std::string& path);
// Creates the folder with all missing parents; throws EConvertError naming it on failure.
LOOPCONV_API void ForceDirectories(const std::string& folder);
LOOPCONV_API bool DeleteFileIfExists(const std::string& path);
// A fresh random GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
LOOPCONV_API std::string CreateNewGUID();

} // namespace loopconv
