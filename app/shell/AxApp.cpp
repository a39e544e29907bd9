/*
 * TApp records its folders and parses the command line when it is constructed. Startup then
 * creates the user data folder, opens the log, writes the environment header, loads the English
 * texts and creates the temporary folder, setting Initialized only at the end. Shutdown reverses
 * this, and the destructor calls it only when Initialized is set. The free App() hands out the
 * object registered by SetApp and throws when none is set.
 */
#include "shell/AxApp.h"

#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"
#include "project/AppFolders.h"
#include "project/AxConfig.h"
#include "project/GenLanguage.h"
#include "project/LogObj.h"
#include "project/UserFolders.h"
#include "shell/AppUrls.h"
#include "shell/EnvironmentHeader.h"
#include "shell/InstallGuid.h"
#include "shell/LogFileChoice.h"

#include <stdexcept>

namespace loopconv {

namespace {

constexpr const char* kMakerShortName = "Veyra";
constexpr const char* kProductName = "Loopcast";
constexpr const char* kLogMutexName = "MX_Loopcast_Log";

// Only SetApp changes this pointer, and nothing here deletes the object it points to.
TApp* AppInstance = nullptr;

} // namespace

// FArgs is set in the initializer list and the folders before ParseCommandLine, which reads only
// FArgs.
TApp::TApp(std::vector<std::string> args) : FArgs(std::move(args)) {
    ExeFolder = GetExeFolder();
    TempFolder = GetTempFolder();
    ParseCommandLine();
}

TApp::~TApp() {
    // Skipping Shutdown when Startup never finished avoids clearing a language and log that were
    // never set.
    if (Initialized)
        Shutdown();
    // The single-instance lock is released only after Shutdown has logged "over".
    InstanceMutex.reset();
}

std::string TApp::GetAppTitle() const {
    return std::string(kMakerShortName) + " " + kProductName;
}

bool TApp::CheckSingleInstance() {
    // If TryAcquire fails, the lock object is destroyed on return, so a failed check leaves
    // InstanceMutex unchanged.
    auto lock = std::make_unique<TInstanceLock>(InstanceLockPath());
    if (!lock->TryAcquire())
        return false;
    InstanceMutex = std::move(lock);
    return true;
}

bool TApp::HasInstallInfo() const {
    // An empty id from the file counts as no installation information.
    return !ReadInstallGUID().empty();
}

std::string TApp::ReadInstallGUID() const {
    return ReadInstallGUIDFile(ExeFolder);
}

void TApp::SyncInstallGUID() {
    loopconv::SyncInstallGUID(ReadInstallGUID());
}

void TApp::Startup() {
    // The log file is created with its first line, so its folder must be there first.
    try {
        // A folder error is caught here so that start-up goes on.
        ForceDirectories(GetUserDataFolder());
    } catch (const EConvertError&) {
        // Without the folder the program runs without a log.
    }
    SetLogObj(std::make_shared<TLog>(ChooseLogFileName(), kLogMutexName));
    // LogEnvironment must run before the first MsgOut, because a new log file appears only with
    // its first line and the header is written only while no file exists yet.
    LogEnvironment();
    MsgOut(GetAppTitle());
    MsgOut("Start program");
    SetLanguage(std::make_unique<TLanguage>(ExeFolder));
    GetLanguage()->Load("English");
    if (!DirectoryExists(TempFolder)) {
        try {
            ForceDirectories(TempFolder);
        } catch (const EConvertError&) {
            // A run reports the missing folder when it needs it.
        }
    }
    // Initialized is set only after every step has run, so if Load or the log constructor throws,
    // the destructor will not call Shutdown.
    Initialized = true;
    MsgOut("not Debug Version");
}

void TApp::Shutdown() {
    // The language is dropped before the log, so "over" is still the log's last message.
    SetLanguage(nullptr);
    MsgOut("over");
    SetLogObj(nullptr);
    Initialized = false;
}

std::string TApp::ChooseLogFileName() const {
    return loopconv::ChooseLogFileName(GetUserDataFolder());
}

void TApp::LogEnvironment() {
    const std::shared_ptr<TLog> log = LogObj();
    // A log file that already exists, or no log at all, gets no header.
    if (!log || FileExists(log->FileName()))
        return;
    for (const std::string& line : EnvironmentHeader(CollectEnvironment(GetAppTitle())))
        log->LogMsg(line);
}

std::string TApp::GetUserDataFolder() const {
    return loopconv::GetUserDataFolder();
}

std::string TApp::GetSkinFolder() const {
    // ExeFolder ends with '/', so "/opt/app/" gives "/opt/app/Skin/Veyra/".
    return ExeFolder + "Skin/" + kMakerShortName + "/";
}

void TApp::ParseCommandLine() {
    const TCmdLine command = loopconv::ParseCommandLine(FArgs);
    CmdLineMode = command.CmdLineMode;
    CmdInputFile = command.CmdInputFile;
    CmdOutput = command.CmdOutput;
    CmdImageFormat = command.CmdImageFormat;
    CmdImageQuality = command.CmdImageQuality;
}

std::string TApp::StripUrlQuery(const std::string& url) {
    return loopconv::StripUrlQuery(url);
}

std::string TApp::GetPurchaseUrl() const {
    // The configuration's partner flag selects the address set each time, so a changed
    // configuration takes effect on the next call.
    return WebAddresses(Config().IsAltPartner()).Purchase;
}

std::string TApp::GetSupportUrl() const {
    return WebAddresses(Config().IsAltPartner()).Support;
}

std::string TApp::GetGuideUrl() const {
    return WebAddresses(Config().IsAltPartner()).Guide;
}

TApp& App() {
    // Throwing here turns use of App() before SetApp, or after SetApp(nullptr), into a logic_error
    // rather than a null dereference.
    if (!AppInstance)
        throw std::logic_error("The application object does not exist");
    return *AppInstance;
}

bool HasApp() {
    return AppInstance != nullptr;
}

void SetApp(TApp* app) {
    AppInstance = app;
}

} // namespace loopconv
