/*
 * Reads and writes XML files. LoadXmlFile checks the file size before parsing, SaveXmlToUtf16
 * serialises into a string, and XmlBufferParses reparses such a buffer. ReplaceFileContents writes
 * the data to a temporary file beside the target, flushes it to disk and commits it in place. A
 * guard deletes the temporary file on any throw before the commit.
 */
#include "project/BaseProjXmlFile.h"

#include "loopconv/EngineError.h"
#include "loopconv/FileHandle.h"
#include "loopconv/FileUtils.h"
#include "loopconv/TempFiles.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

namespace loopconv {

namespace {

class TStringWriter : public pugi::xml_writer {
public:
    // pugixml may call write several times with consecutive chunks, so each call appends.
    void write(const void* data, size_t size) override {
        Data.append(static_cast<const char*>(data), size);
    }
    std::string Data;
};

[[noreturn]] void ThrowWriteError(const std::string& fileName, int error) {
    throw EConvertError("Cannot write the file \"" + fileName +
                        "\": " + std::generic_category().message(error));
}

// Removes the temporary file unless it was renamed into place.
class TTempFileGuard {
public:
    explicit TTempFileGuard(std::string path) : FPath(std::move(path)) {}
    ~TTempFileGuard() {
        if (!FPath.empty())
            DeleteTempFile(FPath);
    }
    TTempFileGuard(const TTempFileGuard&) = delete;
    TTempFileGuard& operator=(const TTempFileGuard&) = delete;
    // After the commit the path names the real file, so the guard must not delete it.
    void Keep() { FPath.clear(); }

private:
    std::string FPath;
};

void WriteAll(const std::string& path, const std::string& data, const std::string& fileName) {
    TFilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file)
        ThrowWriteError(fileName, errno);
    if (std::fwrite(data.data(), 1, data.size(), file.get()) != data.size() ||
        std::fflush(file.get()) != 0 || fsync(fileno(file.get())) != 0)
        ThrowWriteError(fileName, errno);
    // The pointer is released before fclose so TFilePtr does not close it a second time. A failing
    // fclose can report a late write error.
    if (std::fclose(file.release()) != 0)
        ThrowWriteError(fileName, errno);
}

} // namespace

void LoadXmlFile(pugi::xml_document& doc, const std::string& fileName) {
    std::error_code error;
    // The error_code overload does not throw, so a missing file becomes an EConvertError.
    const uintmax_t size = std::filesystem::file_size(fileName, error);
    if (error)
        throw EConvertError("Cannot read the file \"" + fileName + "\": " + error.message());
    if (size > kMaxXmlFileSize)
        throw EConvertError("The file \"" + fileName + "\" is too large.");
    const pugi::xml_parse_result result =
        doc.load_file(fileName.c_str(), kXmlParseOptions, pugi::encoding_auto);
    if (!result)
        throw EConvertError("Cannot read the file \"" + fileName + "\": " + result.description() +
                            " at offset " + std::to_string(result.offset));
}

std::string SaveXmlToUtf16(const pugi::xml_document& doc) {
    TStringWriter writer;
    // The BOM and UTF-16 LE match the "UTF-16" encoding that the declaration names.
    doc.save(writer, "  ", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf16_le);
    return std::move(writer.Data);
}

bool XmlBufferParses(const std::string& buffer) {
    pugi::xml_document doc;
    // An empty buffer is rejected before any parse. The parse result converts to true only on
    // success.
    return !buffer.empty() &&
           doc.load_buffer(buffer.data(), buffer.size(), kXmlParseOptions, pugi::encoding_auto);
}

void ReplaceFileContents(const std::string& fileName, const std::string& data) {
    // Beside the file, so the rename stays on one file system and is atomic.
    RemoveStaleTempFiles(ExtractFilePath(fileName));
    const std::string tempName = NewTempFileBeside(fileName);
    TTempFileGuard guard(tempName);
    // If WriteAll throws, the guard removes the partial temporary file and the target stays
    // unchanged.
    WriteAll(tempName, data, fileName);
    CommitFile(tempName, fileName, true);
    guard.Keep();
}

} // namespace loopconv
