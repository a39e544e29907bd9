#include "imaging/AtomicFile.h"

#include "loopconv/EngineError.h"
#include "loopconv/FileHandle.h"
#include "loopconv/FileUtils.h"
#include "loopconv/TempFiles.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace loopconv {

namespace {

// Returns 0 or the errno of the first failure; close errors count (a full disk may show there).
int WriteWholeFile(const std::string& path, const uint8_t* data, size_t size) {
    // "x": fails rather than reuse an existing file.
    TFilePtr file(std::fopen(path.c_str(), "wbx"));
    if (!file)
        return errno;
    if (size > 0 && std::fwrite(data, 1, size, file.get()) != size)
        return errno ? errno : EIO;
    if (std::fclose(file.release()) != 0)
        return errno;
    return 0;
}

} // namespace

void WriteFileAtomically(const std::string& fileName, const uint8_t* data, size_t size,
                         bool replace) {
    const std::string tempName = NewTempFileBeside(fileName);
    errno = 0;
    const int error = WriteWholeFile(tempName, data, size);
    try {
        if (error != 0)
            throw EConvertError("Cannot write file \"" + fileName +
                                "\": " + std::generic_category().message(error));
        if (!CommitFile(tempName, fileName, replace))
            throw EConvertError("\"" + fileName + "\" already exists; kept it");
    } catch (...) {
        DeleteTempFile(tempName);
        throw;
    }
}

} // namespace loopconv
