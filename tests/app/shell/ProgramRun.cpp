#include "ProgramRun.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr auto kPollStep = std::chrono::milliseconds(50);
constexpr auto kPollBound = std::chrono::seconds(60);

bool IsSandboxed(const std::string& entry) {
    for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "HOME=",
                             "XDG_DATA_HOME=", "XDG_RUNTIME_DIR="})
        if (entry.starts_with(name))
            return true;
    return false;
}

std::vector<std::string> ChildEnvironment(const TProgramRun& run) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        if (!IsSandboxed(*entry))
            env.emplace_back(*entry);
    std::filesystem::create_directories(run.Home + "data");
    std::filesystem::create_directories(run.Home + "run");
    std::filesystem::permissions(run.Home + "run", std::filesystem::perms::owner_all);
    env.push_back("HOME=" + run.Home);
    env.push_back("XDG_DATA_HOME=" + run.Home + "data");
    env.push_back("XDG_RUNTIME_DIR=" + run.Home + "run");
    if (!run.Platform.empty())
        env.push_back("QT_QPA_PLATFORM=" + run.Platform);
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string NextStderrFile(const TProgramRun& run) {
    static std::atomic<int> counter{0};
    return run.Home + "stderr-" + std::to_string(++counter) + ".txt";
}

// Everything the child needs is prepared before fork: after it, only exec-safe calls.
pid_t Spawn(const TProgramRun& run, const std::vector<std::string>& args,
            const std::string& stderrFile) {
    std::vector<std::string> argv{LoopcastPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = ChildEnvironment(run);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(env);
    const int errFd = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = fork();
    if (pid == 0) {
        ::dup2(nullFd, STDIN_FILENO);
        ::dup2(nullFd, STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
        _exit(127);
    }
    ::close(errFd);
    ::close(nullFd);
    return pid;
}

int ExitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::string LoopcastPath() {
    return std::string(LOOPCAST_BINARY_DIR) + "/bin/loopcast";
}

std::string UserDataFolder(const TProgramRun& run) {
    return run.Home + "data/Veyra/Loopcast/";
}

std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TProgramResult RunLoopcast(const TProgramRun& run, const std::vector<std::string>& args) {
    TRunningProgram program(run, args);
    return program.Wait();
}

TRunningProgram::TRunningProgram(const TProgramRun& run, const std::vector<std::string>& args)
    : FStderrFile(NextStderrFile(run)) {
    FPid = Spawn(run, args, FStderrFile);
}

TRunningProgram::~TRunningProgram() {
    Kill();
}

bool TRunningProgram::Running() {
    if (FPid <= 0)
        return false;
    if (::waitpid(FPid, &FStatus, WNOHANG) == FPid) {
        FPid = -1;
        return false;
    }
    return true;
}

TProgramResult TRunningProgram::Wait() {
    if (FPid > 0) {
        while (::waitpid(FPid, &FStatus, 0) < 0 && errno == EINTR) {
        }
        FPid = -1;
    }
    return {ExitCodeOf(FStatus), ReadText(FStderrFile)};
}

void TRunningProgram::Kill() {
    if (FPid <= 0)
        return;
    ::kill(FPid, SIGKILL);
    Wait();
}

bool WaitForFileText(const std::string& file, const std::string& text, TRunningProgram* program) {
    const auto deadline = std::chrono::steady_clock::now() + kPollBound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ReadText(file).find(text) != std::string::npos)
            return true;
        if (program && !program->Running())
            return ReadText(file).find(text) != std::string::npos;
        std::this_thread::sleep_for(kPollStep);
    }
    return false;
}
