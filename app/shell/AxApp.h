#pragma once

#include "shell/CommandLine.h"
#include "shell/InstanceGuard.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace loopconv {

// The application object: folders, the command line, the single-instance guard, the
// installation id, and the log with the language from start-up to shut-down. One instance,
// `App()`, on the main thread.
class TApp {
public:
    // args are the arguments after the program name.
    explicit TApp(std::vector<std::string> args);
    // Shuts down when started; releases the single-instance lock.
    ~TApp();
    TApp(const TApp&) = delete;
    TApp& operator=(const TApp&) = delete;

    std::string GetAppTitle() const;
    // True when no other interactive instance runs; this one then holds the guard.
    bool CheckSingleInstance();
    bool HasInstallInfo() const;
    std::string ReadInstallGUID() const;
    // A new installation id puts every setting back to its default.
    void SyncInstallGUID();

    // Log with its header and first lines, the language, the temporary folder.
    void Startup();
    // The language goes, the log gets "over" and closes.
    void Shutdown();
    std::string ChooseLogFileName() const;
    // The header, written only at the top of a new log file.
    void LogEnvironment();

    std::string GetUserDataFolder() const;
    std::string GetSkinFolder() const;
    void ParseCommandLine();

    static std::string StripUrlQuery(const std::string& url);
    std::string GetPurchaseUrl() const;
    std::string GetSupportUrl() const;
    std::string GetGuideUrl() const;

    std::string ExeFolder;  // ends with '/'
    std::string TempFolder; // user data folder + "Temp/"
    std::unique_ptr<TInstanceLock> InstanceMutex;
    bool Initialized = false;
    bool CmdLineMode = false;
    std::string CmdInputFile;
    std::string CmdOutput;
    std::string CmdImageFormat;
    int32_t CmdImageQuality = 0;

private:
    std::vector<std::string> FArgs;
};

// The application object of the running program; SetApp(nullptr) when it is gone.
TApp& App();
bool HasApp();
void SetApp(TApp* app);

} // namespace loopconv
