/*
 * Starts a test program with fork and execve, sends its standard input and output to /dev/null and
 * its standard error to a file, then lets the test poll, signal, wait for or kill it. FPid holds
 * the child's id until the child is reaped, then -1. Each reap stores the raw status in FStatus,
 * which Wait and TermSignal read. Kill also reaps, so the destructor leaves no zombie behind.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testing_support {

namespace {

constexpr auto kPollStep = std::chrono::milliseconds(20);

// The pointers point into the strings' buffers, so texts must stay alive and unchanged while they
// are in use; the trailing null ends the array as execve requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

std::vector<std::string> CurrentEnvironment() {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        env.emplace_back(*entry);
    return env;
}

// Everything the child needs is prepared before fork: after it, only exec-safe calls.
TChildProcess::TChildProcess(const std::vector<std::string>& argv,
                             const std::vector<std::string>& env, const std::string& stderrFile,
                             const std::string& workingDir) {
    // These local copies live until after fork, so the pointer arrays built from them stay valid
    // in the child.
    std::vector<std::string> args = argv;
    std::vector<std::string> environment = env;
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(environment);
    // O_CLOEXEC closes these descriptors at exec; the copies dup2 makes in the child do not carry
    // the flag, so only the standard streams remain open.
    const int errFd = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    FPid = fork();
    if (FPid == 0) {
        ::dup2(nullFd, STDIN_FILENO);
        ::dup2(nullFd, STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        // 126 and 127 tell a failed chdir from a failed execve in the exit status, following the
        // shell's convention.
        if (!workingDir.empty() && ::chdir(workingDir.c_str()) != 0)
            _exit(126);
        ::execve(argPointers[0], argPointers.data(), envPointers.data());
        _exit(127);
    }
    ::close(errFd);
    ::close(nullFd);
}

TChildProcess::~TChildProcess() {
    Kill();
}

bool TChildProcess::Running() {
    if (FPid <= 0)
        return false;
    // WNOHANG reaps only a child that has already ended; once it is reaped the id is cleared, so
    // later calls return false without asking again.
    if (::waitpid(FPid, &FStatus, WNOHANG) == FPid) {
        FPid = -1;
        return false;
    }
    return true;
}

void TChildProcess::Signal(int signal) {
    if (FPid > 0)
        ::kill(FPid, signal);
}

int TChildProcess::Wait(std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (Running()) {
        // The loop polls every 20 ms, so a hung child is killed at most one step after the
        // deadline.
        if (std::chrono::steady_clock::now() > deadline) {
            FTimedOut = true;
            Kill();
            break;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    // After a kill, FStatus holds the SIGKILL ending, so a timed-out child gives -1.
    return WIFEXITED(FStatus) ? WEXITSTATUS(FStatus) : -1;
}

int TChildProcess::TermSignal() const {
    return WIFSIGNALED(FStatus) ? WTERMSIG(FStatus) : 0;
}

void TChildProcess::Kill() {
    if (FPid <= 0)
        return;
    ::kill(FPid, SIGKILL);
    // A blocking wait, retried when a signal interrupts it, so the killed child is reaped before
    // FPid is cleared.
    while (::waitpid(FPid, &FStatus, 0) < 0 && errno == EINTR) {
    }
    FPid = -1;
}

} // namespace testing_support
