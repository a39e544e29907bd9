#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

// A program started by a test: standard input and output on /dev/null, standard error in a
// file, the given environment. Killed (SIGKILL) if still running when it goes.
class TChildProcess {
public:
    TChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  const std::string& stderrFile, const std::string& workingDir = "");
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    bool Running();
    void Signal(int signal);
    // The exit status, or -1 when it ended by a signal; waits at most bound, then kills it
    // (a hang counts as -1 and TimedOut()).
    int Wait(std::chrono::milliseconds bound = std::chrono::seconds(120));
    bool TimedOut() const { return FTimedOut; }
    int TermSignal() const; // the signal that ended it, 0 if it exited
    void Kill();

private:
    pid_t FPid = -1;
    int FStatus = 0;
    bool FTimedOut = false;
};

// The environment of the test process, as "NAME=value" entries.
std::vector<std::string> CurrentEnvironment();

} // namespace testing_support
