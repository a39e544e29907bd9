/*
 * Tests how the install id from the "insguid" file beside the program is read and reconciled with
 * the saved configuration. Each test gets its own data folder through XDG_DATA_HOME and a reset
 * global Config(). Stored reloads the file from disk to show what was really saved.
 * SyncInstallGUID stores a first id and ignores an equal one. A different id counts as a new
 * installation, which returns every setting to its default.
 */
#include "TestGif.h"
#include "project/AxConfig.h"
#include "shell/InstallGuid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace loopconv;

namespace {

class InstallGuid : public ::testing::Test {
protected:
    InstallGuid() {
        // Overwrites any existing XDG_DATA_HOME so the configuration lands in this test's folder.
        setenv("XDG_DATA_HOME", Dir.Path().c_str(), 1);
        std::filesystem::create_directories(Dir.Path() + "Veyra/Loopcast");
        // Reset here and again after the test, so no test inherits another's settings in memory.
        ResetConfig(nullptr);
    }
    ~InstallGuid() override { ResetConfig(nullptr); }

    // What the configuration file holds now.
    static std::unique_ptr<TAxConfig> Stored() {
        auto config = std::make_unique<TAxConfig>();
        config->Load();
        return config;
    }

    testing_support::TTempDir Dir;
};

} // namespace

TEST_F(InstallGuid, TheFileBesideTheProgramGivesTheId) {
    EXPECT_EQ(ReadInstallGUIDFile(Dir.Path()), "") << "no file";
    // Only the first line counts, with surrounding spaces and the CR removed.
    std::ofstream(Dir.File("insguid")) << "  {0A1B-2C3D}\r\nsecond line\n";
    EXPECT_EQ(ReadInstallGUIDFile(Dir.Path()), "{0A1B-2C3D}");
    std::ofstream(Dir.File("insguid")) << "\n";
    EXPECT_EQ(ReadInstallGUIDFile(Dir.Path()), "");
}

TEST_F(InstallGuid, TheFirstIdSeenIsStored) {
    Config().SetDefFPS(12);
    SyncInstallGUID("{AAAA}");
    EXPECT_EQ(Config().InstallGUID(), "{AAAA}");
    EXPECT_EQ(Config().DefFPS(), 12) << "a first id keeps the settings";
    EXPECT_EQ(Stored()->InstallGUID(), "{AAAA}");
}

TEST_F(InstallGuid, TheSameIdChangesNothing) {
    Config().SetInstallGUID("{AAAA}");
    Config().SetDefFPS(12);
    SyncInstallGUID("{AAAA}");
    EXPECT_EQ(Config().DefFPS(), 12);
    // An unchanged id saves nothing, so no configuration file appears.
    EXPECT_FALSE(std::filesystem::exists(Config().FileName)) << "nothing to save";
}

TEST_F(InstallGuid, ANewInstallationResetsEverySetting) {
    Config().SetInstallGUID("{AAAA}");
    Config().SetDefFPS(12);
    Config().SetDefUseInputDir(false);
    Config().SetDefOutputDir("/somewhere/");
    Config().SetDefVideoFormat(TVideoFormat::vfMKV);
    Config().SetPartnerStatus(2);
    Config().Save(true);

    SyncInstallGUID("{aaaa}"); // ids compare with their letter case
    const TAxConfig defaults;
    // Checked both in memory and in the file reloaded from disk.
    for (const TAxConfig* config : {&Config(), Stored().get()}) {
        EXPECT_EQ(config->InstallGUID(), "{aaaa}");
        EXPECT_EQ(config->DefFPS(), defaults.DefFPS());
        EXPECT_EQ(config->DefUseInputDir(), defaults.DefUseInputDir());
        EXPECT_EQ(config->DefOutputDir(), defaults.DefOutputDir());
        EXPECT_EQ(config->DefVideoFormat(), defaults.DefVideoFormat());
        EXPECT_EQ(config->PartnerStatus(), defaults.PartnerStatus());
    }
}
