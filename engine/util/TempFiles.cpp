/*
 * Names, tracks and publishes temporary files written next to their destination. Each name carries
 * the id of the process that created it, so a later run can delete files left behind by processes
 * that no longer exist. Each path stays in a process-wide set until it is deleted or committed.
 * CommitFile moves a finished temporary file onto its destination, either replacing an existing
 * file or refusing it, and DeleteAllTempFiles removes whatever is still registered.
 */
#include "loopconv/TempFiles.h"

#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace loopconv {

namespace {

constexpr const char* kTempPrefix = ".loopcast-";
constexpr size_t kMaxKeptExtension = 8; // ".mp4", ".png": muxers look at it; longer ones go

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

std::set<std::string>& Registry() {
    static std::set<std::string> files;
    return files;
}

void Forget(const std::string& file) {
    std::lock_guard guard(RegistryLock());
    Registry().erase(file);
}

// The pid in a temporary name, or 0 when the name is not one of ours.
pid_t OwnerOf(const char* name) {
    const size_t prefix = std::strlen(kTempPrefix);
    if (std::strncmp(name, kTempPrefix, prefix) != 0)
        return 0;
    char* end = nullptr;
    const long pid = std::strtol(name + prefix, &end, 10);
    // The name needs digits followed by a dash: ".loopcast-1234-" gives 1234, while
    // ".loopcast-abc" or ".loopcast-0-" gives 0.
    return (pid > 0 && *end == '-') ? static_cast<pid_t>(pid) : 0;
}

bool ProcessIsGone(pid_t pid) {
    // EPERM means the process exists but belongs to another user, so only ESRCH counts as gone.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

[[noreturn]] void ThrowCommitError(const std::string& destination, int error) {
    throw EConvertError("Cannot write file \"" + destination + "\": " + std::strerror(error));
}

// rename without replacing; where the file system has no such rename, link + unlink, which
// fails the same way on an existing destination.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef SYS_renameat2
    // A flag value of 1 is RENAME_NOREPLACE for renameat2.
    constexpr unsigned kRenameNoReplace = 1;
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), kRenameNoReplace) ==
        0)
        return true;
    if (errno == EEXIST)
        return false;
    // EINVAL or ENOSYS mean the kernel or the file system lacks this rename, so the link fallback
    // is tried. Any other error is final.
    if (errno != EINVAL && errno != ENOSYS)
        ThrowCommitError(to, errno);
#endif
    // link refuses an existing destination, so the check and the creation happen in one step.
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST)
            return false;
        ThrowCommitError(to, errno);
    }
    ::unlink(from.c_str());
    return true;
}

} // namespace

std::string NewTempFileBeside(const std::string& destination) {
    // One generator per thread, so concurrent calls need no lock for it. The pid plus 32 random
    // bits keep names of different processes and calls apart.
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::string extension = ExtractFileExt(destination);
    // An extension longer than eight characters is dropped whole rather than cut, while a short
    // one such as ".mp4" is kept.
    if (extension.size() > kMaxKeptExtension)
        extension.clear();
    char name[64];
    std::snprintf(name, sizeof name, "%s%ld-%08X", kTempPrefix, static_cast<long>(::getpid()),
                  static_cast<unsigned>(generator()));
    std::string path = ExtractFilePath(destination) + name + extension;
    std::lock_guard guard(RegistryLock());
    Registry().insert(path);
    return path;
}

void DeleteTempFile(const std::string& tempFile) {
    DeleteFileIfExists(tempFile);
    Forget(tempFile);
}

void DeleteAllTempFiles() {
    std::lock_guard guard(RegistryLock());
    // Holds the registry lock for the whole sweep; the signal watcher calls this right before
    // _exit.
    for (const std::string& file : Registry())
        ::unlink(file.c_str());
    Registry().clear();
}

void RemoveStaleTempFiles(const std::string& folder) {
    const std::string path = folder.empty() ? "." : folder;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), &::closedir);
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.get())) {
        const pid_t owner = OwnerOf(entry->d_name);
        // Files of this process and of processes still alive are left alone, so concurrent runs in
        // the same folder do not delete each other's files.
        if (owner != 0 && owner != ::getpid() && ProcessIsGone(owner))
            ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
    }
}

bool CommitFile(const std::string& tempFile, const std::string& destination, bool replace) {
    if (replace) {
        // std::rename replaces an existing destination in one step.
        if (std::rename(tempFile.c_str(), destination.c_str()) != 0)
            ThrowCommitError(destination, errno);
    } else if (!RenameNoReplace(tempFile, destination)) {
        return false;
    }
    // Only a successful move takes the file off the registry. On false the temporary file stays
    // registered and remains the caller's.
    Forget(tempFile);
    return true;
}

} // namespace loopconv
