/*
 * POSIX checks for input paths. InputFileProblem uses stat and access without opening anything.
 * OpenInputFile opens without blocking, checks the opened descriptor, and then hands it to a FILE
 * stream that is closed by fclose.
 */
#include "loopconv/InputFile.h"

#include "loopconv/EngineError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace loopconv {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a file";
}

std::string NotRegularText(mode_t mode) {
    return std::string("not a regular file (") + KindOf(mode) + ")";
}

} // namespace

std::string InputFileProblem(const std::string& path) {
    struct stat status {};
    if (path.empty())
        return "no file name";
    // stat follows links, so a link to a regular file passes. The reason given is errno's text,
    // such as "No such file or directory".
    if (::stat(path.c_str(), &status) != 0)
        return std::strerror(errno);
    if (!S_ISREG(status.st_mode))
        return NotRegularText(status.st_mode);
    // access checks read permission for the real user id.
    if (::access(path.c_str(), R_OK) != 0)
        return std::strerror(errno);
    return {};
}

void CheckInputFile(const std::string& path) {
    const std::string problem = InputFileProblem(path);
    if (!problem.empty())
        throw EConvertError("Cannot read \"" + path + "\": " + problem);
}

TInputFile OpenInputFile(const std::string& path) {
    // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {nullptr, &std::fclose};
    struct stat status {};
    // fstat checks the file that was actually opened, so a FIFO put in place after an earlier
    // check is still refused.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return {nullptr, &std::fclose};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    TInputFile file(::fdopen(fd, "rb"), &std::fclose);
    // If fdopen fails, no stream owns the descriptor, so it is closed here and null is returned.
    if (!file)
        ::close(fd);
    return file;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    // Empty or missing names give false. Because stat follows links, symbolic and hard links to
    // one file compare equal.
    if (a.empty() || b.empty() || ::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace loopconv
