/*
 * Runs a callback in a forked child under an RLIMIT_FSIZE cap and returns its exit code.
 */
#include "FileSizeLimit.h"

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

int RunWithFileSizeLimit(uint64_t maxFileBytes, const std::function<int()>& body) {
    // Flushed before fork so that buffered output is not written twice, once by each process.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{maxFileBytes, maxFileBytes};
        int result = setrlimit(RLIMIT_FSIZE, &limit) == 0 ? body() : 125;
        // _exit skips stdio's flush, so the child flushes first.
        std::fflush(nullptr);
        _exit(result);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    // Only the low 8 bits of the result survive: a body returning 256 reads back as 0.
    return WEXITSTATUS(status);
}

} // namespace testing_support
