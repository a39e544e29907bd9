/*
 * Starts the built loopcast binary as a child process for tests and watches its log.
 * ChildEnvironment copies the test's own environment without the display and user-folder
 * variables. It then points HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR into the run's home. Each
 * run's standard error goes to its own numbered file, which Wait reads back once the child has
 * ended. WaitForFileText polls a file until the text shows up, the child exits or a minute passes.
 */
#include "ProgramRun.h"

#include "ChildProcess.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

constexpr auto kPollStep = std::chrono::milliseconds(50);
constexpr auto kPollBound = std::chrono::seconds(60);

// Matches the whole "NAME=" prefix, so a variable whose name only begins the same way, such as
// HOMEDIR, is kept.
bool IsSandboxed(const std::string& entry) {
    for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "HOME=",
                             "XDG_DATA_HOME=", "XDG_RUNTIME_DIR="})
        if (entry.starts_with(name))
            return true;
    return false;
}

std::vector<std::string> ChildEnvironment(const TProgramRun& run) {
    std::vector<std::string> env;
    for (const std::string& entry : testing_support::CurrentEnvironment())
        if (!IsSandboxed(entry))
            env.push_back(entry);
    std::filesystem::create_directories(run.Home + "data");
    std::filesystem::create_directories(run.Home + "run");
    // owner_all replaces the mode with 0700, the access the XDG base directory rules ask of a
    // runtime folder.
    std::filesystem::permissions(run.Home + "run", std::filesystem::perms::owner_all);
    env.push_back("HOME=" + run.Home);
    env.push_back("XDG_DATA_HOME=" + run.Home + "data");
    env.push_back("XDG_RUNTIME_DIR=" + run.Home + "run");
    if (!run.Platform.empty())
        env.push_back("QT_QPA_PLATFORM=" + run.Platform);
    return env;
}

std::string NextStderrFile(const TProgramRun& run) {
    // Atomic so runs started from several threads still get distinct files; the first is
    // stderr-1.txt.
    static std::atomic<int> counter{0};
    return run.Home + "stderr-" + std::to_string(++counter) + ".txt";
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
    // Reads the whole file as bytes; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TProgramResult RunLoopcast(const TProgramRun& run, const std::vector<std::string>& args) {
    TRunningProgram program(run, args);
    return program.Wait();
}

TRunningProgram::TRunningProgram(const TProgramRun& run, const std::vector<std::string>& args)
    : FStderrFile(NextStderrFile(run)) {
    std::vector<std::string> argv{LoopcastPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    FChild =
        std::make_unique<testing_support::TChildProcess>(argv, ChildEnvironment(run), FStderrFile);
}

// Defined here, where TChildProcess is a complete type, as unique_ptr needs for deleting it.
TRunningProgram::~TRunningProgram() = default;

bool TRunningProgram::Running() {
    return FChild->Running();
}

void TRunningProgram::Signal(int signal) {
    FChild->Signal(signal);
}

TProgramResult TRunningProgram::Wait() {
    const int exitCode = FChild->Wait();
    // Standard error is read only after the child has ended, so the file is complete.
    return {exitCode, ReadText(FStderrFile)};
}

void TRunningProgram::Kill() {
    FChild->Kill();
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
