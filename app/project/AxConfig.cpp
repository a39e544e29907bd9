/*
 * Builds the configuration object's property table and keeps the process-wide instance. The table
 * lists the base configuration's properties first, then this class's own, each bound by name to a
 * getter and a setter, so the base class can read and write the settings file through it. Config()
 * creates the instance on first use under a mutex. ResetConfig swaps in a replacement.
 */
#include "project/AxConfig.h"

#include "project/BaseProjProps.h"
#include "project/UserFolders.h"

#include <mutex>

namespace loopconv {

TAxConfig::TAxConfig() {
    ProjName = "Ax";
    // The user data folder must already resolve here, because the file path is fixed at
    // construction.
    FileName = GetUserDataFolder() + "ConfigSet.axset";
}

const TPropTable& TAxConfig::Props() const {
    using C = TAxConfig;
    using P = TProp<C>;
    // A function-local static is built once, on the first call, and shared by every instance. Enum
    // entries carry a pair of name functions for converting values both ways.
    static const TPropTable table{
        TBaseConfig::Props(),
        {
            P::Bool("InstallTracked", &C::InstallTracked, &C::SetInstallTracked),
            P::Enum("DefImageFormat", EnumOf(&ImageTypeName, &ImageTypeFromName),
                    &C::DefImageFormat, &C::SetDefImageFormat),
            P::Integer("DefImageQuality", &C::DefImageQuality, &C::SetDefImageQuality),
            P::WideString("DefOutputDir", &C::DefOutputDir, &C::SetDefOutputDir),
            P::Bool("DefUseInputDir", &C::DefUseInputDir, &C::SetDefUseInputDir),
            P::Integer("DefVersion", &C::DefVersion, &C::SetDefVersion),
            P::Integer("DefFPS", &C::DefFPS, &C::SetDefFPS),
            P::Bool("PreviewLoop", &C::PreviewLoop, &C::SetPreviewLoop),
            P::Enum("DefVideoQuality", EnumOf(&VQualityName, &VQualityFromName),
                    &C::DefVideoQuality, &C::SetDefVideoQuality),
            P::Enum("DefVideoFormat", EnumOf(&VideoFormatName, &VideoFormatFromName),
                    &C::DefVideoFormat, &C::SetDefVideoFormat),
            P::Integer("DefVideoBitrate", &C::DefVideoBitrate, &C::SetDefVideoBitrate),
            P::String("DefOutputSuffix", &C::DefOutputSuffix, &C::SetDefOutputSuffix),
            P::Float("DefImageStays", &C::DefImageStays, &C::SetDefImageStays),
            P::Integer("PartnerStatus", &C::PartnerStatus, &C::SetPartnerStatus),
            P::String("InstallGUID", &C::InstallGUID, &C::SetInstallGUID),
        }};
    return table;
}

namespace {

// Guards creation and replacement of ConfigInstance; callers use the returned reference without
// holding it.
std::mutex ConfigLock;
std::unique_ptr<TAxConfig> ConfigInstance;

} // namespace

TAxConfig& Config() {
    // Two threads calling at once still create only one instance.
    std::lock_guard lock(ConfigLock);
    if (!ConfigInstance)
        ConfigInstance = std::make_unique<TAxConfig>();
    return *ConfigInstance;
}

void ResetConfig(std::unique_ptr<TAxConfig> config) {
    std::unique_lock lock(ConfigLock);
    // Swapping instead of assigning lets the old instance be destroyed after the unlock, not while
    // other callers wait.
    std::swap(ConfigInstance, config);
    lock.unlock();
    // config now holds the old instance, freed outside the lock
}

} // namespace loopconv
