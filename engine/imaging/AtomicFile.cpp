#include "imaging/AtomicFile.h"

#include "util/EngineError.h"
#include "util/FileHandle.h"
#include "util/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace loopconv {

namespace {

// A hidden name that no other writer picks ("x": fails rather than reuse an existing file).
std::string TemporaryNameBeside(const std::string& fileName) {
    const std::string guid = CreateNewGUID();
    return ExtractFilePath(fileName) + ".loopcast-" + guid.substr(1, guid.size() - 2) + ".tmp";
}

// Returns 0 or the errno of the first failure; close errors count (a full disk may show there).
int WriteWholeFile(const std::string& path, const uint8_t* data, size_t size) {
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

void WriteFileAtomically(const std::string& fileName, const uint8_t* data, size_t size) {
    const std::string tempName = TemporaryNameBeside(fileName);
    errno = 0;
    int error = WriteWholeFile(tempName, data, size);
    if (error == 0 && std::rename(tempName.c_str(), fileName.c_str()) != 0)
        error = errno;
    if (error == 0)
        return;
    DeleteFileIfExists(tempName);
    throw EConvertError("Cannot write file \"" + fileName +
                        "\": " + std::generic_category().message(error));
}

} // namespace loopconv
