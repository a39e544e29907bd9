#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

// Starts the built loopcast program in a sandbox: HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR
// inside `home`, no display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset unless
// `platform` names one), standard error captured.
namespace testing_support {
class TChildProcess;
}

struct TProgramRun {
    std::string Home;     // ends with '/'
    std::string Platform; // QT_QPA_PLATFORM for the child; empty = unset
};

struct TProgramResult {
    int ExitCode = -1; // -1 when it did not exit normally
    std::string Stderr;
};

std::string LoopcastPath();
std::string UserDataFolder(const TProgramRun& run);

TProgramResult RunLoopcast(const TProgramRun& run, const std::vector<std::string>& args);

// A program left running; Wait or Kill it.
class TRunningProgram {
public:
    TRunningProgram(const TProgramRun& run, const std::vector<std::string>& args);
    ~TRunningProgram();
    TRunningProgram(const TRunningProgram&) = delete;
    TRunningProgram& operator=(const TRunningProgram&) = delete;

    bool Running();
    void Signal(int signal);
    TProgramResult Wait();
    void Kill();
    const std::string& StderrFile() const { return FStderrFile; }

private:
    std::string FStderrFile;
    std::unique_ptr<testing_support::TChildProcess> FChild;
};

// Polls until the text appears in the file or the program exits; a generous bound keeps a
// broken build from hanging the suite. True when the text appeared.
bool WaitForFileText(const std::string& file, const std::string& text, TRunningProgram* program);
std::string ReadText(const std::string& file);
