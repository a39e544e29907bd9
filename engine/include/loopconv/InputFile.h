#pragma once

#include "loopconv/Export.h"
#include <cstdio>
#include <memory>
#include <string>

namespace loopconv {

using TInputFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Why path cannot serve as an input file ("not a regular file (a FIFO)", "Permission
// denied", ...); empty when it is a readable regular file. Never blocks: a FIFO or a device
// is recognised before anything opens it.
LOOPCONV_API std::string InputFileProblem(const std::string& path);
// Throws EConvertError "Cannot read "path": reason" unless InputFileProblem is empty.
LOOPCONV_API void CheckInputFile(const std::string& path);
// Opens a regular file for reading without blocking on a FIFO or a device, which it refuses;
// null with errno set otherwise (EINVAL for a file that is not regular).
LOOPCONV_API TInputFile OpenInputFile(const std::string& path);

// True when both names lead (through links) to one existing file: same device and inode.
LOOPCONV_API bool SameFile(const std::string& a, const std::string& b);

} // namespace loopconv
