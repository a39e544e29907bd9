#pragma once

#include "loopconv/GPImageType.h"
#include "loopconv/VideoFormat.h"
#include "project/BaseProjConfig.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace loopconv {

// The program's lasting settings: the defaults of new tasks and projects, the preview loop
// switch and a few values of the installation, stored in the user data folder as
// "ConfigSet.axset". Setters report a change only when the value differs; the properties
// marked "direct" are written without a change report.
class TAxConfig : public TBaseConfig {
public:
    TAxConfig();

    const TPropTable& Props() const override;

    // Direct. Written by the installation report's thread, hence atomic.
    bool InstallTracked() const { return FInstallTracked; }
    void SetInstallTracked(bool value) { FInstallTracked = value; }
    TGPImageType DefImageFormat() const { return FDefImageFormat; }
    void SetDefImageFormat(TGPImageType value) { SetProp(FDefImageFormat, value); }
    uint8_t DefImageQuality() const { return FDefImageQuality; }
    void SetDefImageQuality(uint8_t value) { SetProp(FDefImageQuality, value); }
    const std::string& DefOutputDir() const { return FDefOutputDir; }
    void SetDefOutputDir(const std::string& value) { SetProp(FDefOutputDir, value); }
    bool DefUseInputDir() const { return FDefUseInputDir; }
    void SetDefUseInputDir(bool value) { SetProp(FDefUseInputDir, value); }
    uint8_t DefVersion() const { return FDefVersion; }
    void SetDefVersion(uint8_t value) { SetProp(FDefVersion, value); }
    int32_t DefFPS() const { return FDefFPS; }
    void SetDefFPS(int32_t value) { SetProp(FDefFPS, value); }
    // Direct.
    bool PreviewLoop() const { return FPreviewLoop; }
    void SetPreviewLoop(bool value) { FPreviewLoop = value; }
    TVQuality DefVideoQuality() const { return FDefVideoQuality; }
    void SetDefVideoQuality(TVQuality value) { SetProp(FDefVideoQuality, value); }
    TVideoFormat DefVideoFormat() const { return FDefVideoFormat; }
    void SetDefVideoFormat(TVideoFormat value) { SetProp(FDefVideoFormat, value); }
    int32_t DefVideoBitrate() const { return FDefVideoBitrate; } // bits per second
    void SetDefVideoBitrate(int32_t value) { SetProp(FDefVideoBitrate, value); }
    const std::string& DefOutputSuffix() const { return FDefOutputSuffix; }
    void SetDefOutputSuffix(const std::string& value) { SetProp(FDefOutputSuffix, value); }
    double DefImageStays() const { return FDefImageStays; }
    void SetDefImageStays(double value) { SetProp(FDefImageStays, value); }
    // Direct. Written by the installation report's thread, hence atomic.
    int32_t PartnerStatus() const { return FPartnerStatus; }
    void SetPartnerStatus(int32_t value) { FPartnerStatus = value; }
    // Direct.
    const std::string& InstallGUID() const { return FInstallGUID; }
    void SetInstallGUID(const std::string& value) { FInstallGUID = value; }

    bool NeedPartnerCheck() const { return PartnerStatus() == 0; }
    bool NeedInstallReport() const { return !InstallTracked() || NeedPartnerCheck(); }
    // PartnerStatus 2 selects the second set of web addresses.
    bool IsAltPartner() const { return PartnerStatus() == 2; }

private:
    std::atomic<bool> FInstallTracked = false;
    TGPImageType FDefImageFormat = itPNG;
    uint8_t FDefImageQuality = 100;
    std::string FDefOutputDir;
    bool FDefUseInputDir = true;
    uint8_t FDefVersion = 8;
    int32_t FDefFPS = 25;
    bool FPreviewLoop = false;
    TVQuality FDefVideoQuality = TVQuality::vqHigh;
    TVideoFormat FDefVideoFormat = TVideoFormat::vfAVI;
    int32_t FDefVideoBitrate = 0;
    std::string FDefOutputSuffix;
    double FDefImageStays = 0;
    std::atomic<int32_t> FPartnerStatus = 0;
    std::string FInstallGUID;
};

// The one configuration, created with its defaults on first use (the user data folder must be
// known by then). Main thread, except for the direct atomic properties above.
TAxConfig& Config();
// Replaces the configuration, e.g. by fresh defaults after a reinstallation; with nullptr the
// next Config() creates a new one with the defaults.
void ResetConfig(std::unique_ptr<TAxConfig> config);

} // namespace loopconv
