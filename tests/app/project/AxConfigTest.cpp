/*
 * Tests the configuration object that saves its defaults as an XML document in the user data
 * folder and reads them back. Each test points XDG_DATA_HOME into a fresh temporary folder, so the
 * file path and its contents depend only on that test. The cases cover the exact elements written
 * and their order, round trips of every property and every enumeration value, how each kind of
 * value treats text it cannot read, which setters fire OnChange and set Modified, the installation
 * checks, and replacing the global instance.
 */
#include "ProjectTestSupport.h"
#include "TestGif.h"

#include "project/AxConfig.h"
#include "project/UserFolders.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <functional>

using namespace loopconv;
using namespace testing_support;

namespace {

// The user data folder lives in a temporary folder for every test.
struct TAxConfigTest : testing::Test {
    // The constructor body runs after Dir and DataHome are built, so GetUserDataFolder already
    // resolves inside the temporary folder, and creating it first lets Save write the file there.
    TAxConfigTest() { std::filesystem::create_directories(GetUserDataFolder()); }
    // Dropping the global instance means the next test's Config() builds a new one whose file name
    // follows that test's own data folder.
    ~TAxConfigTest() override { ResetConfig(nullptr); }

    // A configuration loaded from a file holding these elements.
    std::unique_ptr<TAxConfig> LoadFrom(const std::string& elements) {
        auto config = std::make_unique<TAxConfig>();
        WriteFileString(config->FileName, "<Config project=\"Ax\">" + elements + "</Config>");
        config->Load();
        // A failed load is recorded as a test failure, but the object is still returned so the
        // caller's own checks also run and report.
        EXPECT_TRUE(config->Loaded());
        return config;
    }

    // Declared before DataHome, so it is built first and destroyed last, and DataHome can use its
    // path for its whole lifetime.
    TTempDir Dir;
    // The exact file path checked in the first test follows from this variable.
    TScopedEnv DataHome{"XDG_DATA_HOME", Dir.Path() + "data"};
};

TEST_F(TAxConfigTest, FileIsConfigSetInTheUserDataFolder) {
    TAxConfig config;
    // With Dir at /tmp/t/, for example, the file is /tmp/t/data/ followed by the application's two
    // folders and ConfigSet.axset.
    EXPECT_EQ(config.FileName, Dir.Path() + "data/Veyra/Loopcast/ConfigSet.axset");
    EXPECT_EQ(config.ProjName, "Ax");
}

TEST_F(TAxConfigTest, FileWithTheDefaultsHoldsTheDocumentedElements) {
    TAxConfig config;
    ASSERT_TRUE(config.Save(true));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(config.FileName.c_str()));
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "Config");
    EXPECT_STREQ(root.attribute("project").value(), "Ax");
    // The version attribute carries the build's LOOPCAST_VERSION; the LoadFrom helper writes no
    // version attribute, and its files still load.
    EXPECT_STREQ(root.attribute("version").value(), LOOPCAST_VERSION);

    // The comparison is on the sequence of child elements, so a change in write order fails this
    // test. Booleans appear as False and True, enumerations by their value names, and empty
    // strings as empty elements.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"InstallTracked", "False"},
        {"DefImageFormat", "itPNG"},
        {"DefImageQuality", "100"},
        {"DefOutputDir", ""},
        {"DefUseInputDir", "True"},
        {"DefVersion", "8"},
        {"DefFPS", "25"},
        {"PreviewLoop", "False"},
        {"DefVideoQuality", "vqHigh"},
        {"DefVideoFormat", VideoFormatName(TVideoFormat::vfAVI)},
        {"DefVideoBitrate", "0"},
        {"DefOutputSuffix", ""},
        {"DefImageStays", "0"},
        {"PartnerStatus", "0"},
        {"InstallGUID", ""},
    };
    std::vector<std::pair<std::string, std::string>> written;
    // Child elements are collected in document order as name and text pairs.
    for (pugi::xml_node child : root.children())
        written.emplace_back(child.name(), child.text().get());
    EXPECT_EQ(written, expected);
}

TEST_F(TAxConfigTest, FileWithTheDefaultsLoadsBackEqual) {
    TAxConfig saved;
    ASSERT_TRUE(saved.Save(true));
    TAxConfig loaded;
    loaded.SetDefFPS(1); // proves the file was read
    loaded.Load();
    ASSERT_TRUE(loaded.Loaded());
    // 25 is the value the saved file held, replacing the 1 set before loading.
    EXPECT_EQ(loaded.DefFPS(), 25);
    // Saving what was loaded writes the same document.
    const std::string first = ReadFileString(saved.FileName);
    ASSERT_TRUE(loaded.Save(true));
    EXPECT_EQ(ReadFileString(saved.FileName), first);
}

// Edge values for each property: a non-ASCII path, a negative FPS, a version of 0, the largest
// int32 bitrate, and 0.1, which has no exact binary form.
TEST_F(TAxConfigTest, EveryPropertyRoundTrips) {
    TAxConfig saved;
    saved.SetInstallTracked(true);
    saved.SetDefImageFormat(itJPEG);
    saved.SetDefImageQuality(255);
    saved.SetDefOutputDir("/home/user/Vidéos/出力/");
    saved.SetDefUseInputDir(false);
    saved.SetDefVersion(0);
    saved.SetDefFPS(-1);
    saved.SetPreviewLoop(true);
    saved.SetDefVideoQuality(TVQuality::vqCustom);
    saved.SetDefVideoFormat(TVideoFormat::vfMP4);
    saved.SetDefVideoBitrate(2147483647);
    saved.SetDefOutputSuffix("_ü");
    saved.SetDefImageStays(0.1);
    saved.SetPartnerStatus(2);
    saved.SetInstallGUID("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    ASSERT_TRUE(saved.Save(true));

    TAxConfig loaded;
    loaded.Load();
    EXPECT_TRUE(loaded.InstallTracked());
    EXPECT_EQ(loaded.DefImageFormat(), itJPEG);
    EXPECT_EQ(loaded.DefImageQuality(), 255);
    EXPECT_EQ(loaded.DefOutputDir(), "/home/user/Vidéos/出力/");
    EXPECT_FALSE(loaded.DefUseInputDir());
    EXPECT_EQ(loaded.DefVersion(), 0);
    EXPECT_EQ(loaded.DefFPS(), -1);
    EXPECT_TRUE(loaded.PreviewLoop());
    EXPECT_EQ(loaded.DefVideoQuality(), TVQuality::vqCustom);
    EXPECT_EQ(loaded.DefVideoFormat(), TVideoFormat::vfMP4);
    EXPECT_EQ(loaded.DefVideoBitrate(), 2147483647);
    EXPECT_EQ(loaded.DefOutputSuffix(), "_ü");
    // Exact equality with 0.1 holds only if the saved text reads back as the same double.
    EXPECT_EQ(loaded.DefImageStays(), 0.1);
    EXPECT_EQ(loaded.PartnerStatus(), 2);
    EXPECT_EQ(loaded.InstallGUID(), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
}

// The modulo lets one loop also cycle quality through 0 to 3 and image type through 0 to 2; format
// 5, for example, saves quality 1 and image type 2.
TEST_F(TAxConfigTest, EveryEnumerationValueNameReadsBack) {
    for (int format = 0; format < kVideoFormatCount; ++format) {
        TAxConfig saved;
        saved.SetDefVideoFormat(static_cast<TVideoFormat>(format));
        saved.SetDefVideoQuality(static_cast<TVQuality>(format % 4));
        saved.SetDefImageFormat(static_cast<TGPImageType>(format % 3));
        ASSERT_TRUE(saved.Save(true));
        TAxConfig loaded;
        // vfNone is set before loading because the default is vfAVI; without this, a load that
        // skipped the field would still pass for that format.
        loaded.SetDefVideoFormat(TVideoFormat::vfNone);
        loaded.Load();
        EXPECT_EQ(static_cast<int>(loaded.DefVideoFormat()), format);
        EXPECT_EQ(static_cast<int>(loaded.DefVideoQuality()), format % 4);
        EXPECT_EQ(static_cast<int>(loaded.DefImageFormat()), format % 3);
    }
}

// The config is loaded from a file with an unknown element, a lower-case element name and an
// element holding a child element instead of text.
TEST_F(TAxConfigTest, ElementsThatAreMissingOrUnknownLeaveTheDefaults) {
    const auto config = LoadFrom("<Unknown>1</Unknown><DefFPS>30</DefFPS><defvideoformat>"
                                 "vfMP4</defvideoformat><DefVersion><X>1</X></DefVersion>");
    EXPECT_EQ(config->DefFPS(), 30);
    // The lower-case defvideoformat is not matched, so element names must match in case and vfAVI
    // stays.
    EXPECT_EQ(config->DefVideoFormat(), TVideoFormat::vfAVI);
    EXPECT_EQ(config->DefImageQuality(), 100);
    EXPECT_TRUE(config->DefUseInputDir());
    // Here the unreadable value does not keep the default 8 but becomes 0.
    EXPECT_EQ(config->DefVersion(), 0); // an element without text is no number
}

struct TTextCase {
    const char* Elements;
    std::function<void(const TAxConfig&)> Check;
};

// Each kind of value has its own fallback. Enumerations accept only their value names, so vfBogus
// and the number 9 keep vfAVI. Booleans accept only True and False in that exact case and
// otherwise keep the default. Numbers that do not parse become 0 rather than the default.
// DefImageQuality 300 and the bitrate 1.5e6 also read as 0, and the stays value accepts a comma as
// its decimal separator.
TEST_F(TAxConfigTest, TextsThatAreNoValuesAreHandledPerKind) {
    const TTextCase cases[] = {
        {"<DefVideoFormat>vfBogus</DefVideoFormat>",
         [](const TAxConfig& c) { EXPECT_EQ(c.DefVideoFormat(), TVideoFormat::vfAVI); }},
        {"<DefVideoFormat>9</DefVideoFormat>",
         [](const TAxConfig& c) { EXPECT_EQ(c.DefVideoFormat(), TVideoFormat::vfAVI); }},
        {"<DefVideoQuality>high</DefVideoQuality>",
         [](const TAxConfig& c) { EXPECT_EQ(c.DefVideoQuality(), TVQuality::vqHigh); }},
        {"<DefImageFormat>PNG</DefImageFormat>",
         [](const TAxConfig& c) { EXPECT_EQ(c.DefImageFormat(), itPNG); }},
        {"<DefUseInputDir>False</DefUseInputDir><InstallTracked>True</InstallTracked>",
         [](const TAxConfig& c) {
             EXPECT_FALSE(c.DefUseInputDir());
             EXPECT_TRUE(c.InstallTracked());
         }},
        {"<DefUseInputDir>false</DefUseInputDir><PreviewLoop>1</PreviewLoop>",
         [](const TAxConfig& c) {
             EXPECT_TRUE(c.DefUseInputDir());
             EXPECT_FALSE(c.PreviewLoop());
         }},
        {"<DefFPS>abc</DefFPS>", [](const TAxConfig& c) { EXPECT_EQ(c.DefFPS(), 0); }},
        {"<DefImageQuality>300</DefImageQuality>",
         [](const TAxConfig& c) { EXPECT_EQ(c.DefImageQuality(), 0); }},
        {"<DefVideoBitrate>1.5e6</DefVideoBitrate>",
         [](const TAxConfig& c) { EXPECT_EQ(c.DefVideoBitrate(), 0); }},
        {"<DefImageStays>soon</DefImageStays>",
         [](const TAxConfig& c) { EXPECT_EQ(c.DefImageStays(), 0); }},
        {"<DefImageStays>1,5</DefImageStays>",
         [](const TAxConfig& c) { EXPECT_EQ(c.DefImageStays(), 1.5); }},
        {"<PartnerStatus>-</PartnerStatus>",
         [](const TAxConfig& c) { EXPECT_EQ(c.PartnerStatus(), 0); }},
    };
    for (const TTextCase& c : cases) {
        // Each failure message names the elements of its case, and LoadFrom writes a new file for
        // every case.
        SCOPED_TRACE(c.Elements);
        c.Check(*LoadFrom(c.Elements));
    }
}

TEST_F(TAxConfigTest, LoadingReportsNoChange) {
    TAxConfig config;
    int calls = 0;
    config.OnChange = [&](TProjObj&) { ++calls; };
    // This root has no project attribute, and the file still loads.
    WriteFileString(config.FileName, "<Config><DefFPS>30</DefFPS></Config>");
    config.Load();
    EXPECT_EQ(config.DefFPS(), 30);
    // Loading sets values without calling OnChange, yet the object still ends up marked Modified.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(config.Modified);
}

struct TSetterCase {
    const char* Name;
    std::function<void(TAxConfig&)> SameValue;
    std::function<void(TAxConfig&)> NewValue;
};

// Each case first sets the default value, which must neither mark the object modified nor call
// OnChange, then a different value, which must do both exactly once. For DefImageStays, 1e-300
// counts as the same as the default 0, so a difference that small is not reported.
TEST_F(TAxConfigTest, SettersReportOnlyARealChange) {
    const TSetterCase cases[] = {
        {"DefImageFormat", [](TAxConfig& c) { c.SetDefImageFormat(itPNG); },
         [](TAxConfig& c) { c.SetDefImageFormat(itBMP); }},
        {"DefImageQuality", [](TAxConfig& c) { c.SetDefImageQuality(100); },
         [](TAxConfig& c) { c.SetDefImageQuality(99); }},
        {"DefOutputDir", [](TAxConfig& c) { c.SetDefOutputDir(""); },
         [](TAxConfig& c) { c.SetDefOutputDir("/tmp/"); }},
        {"DefUseInputDir", [](TAxConfig& c) { c.SetDefUseInputDir(true); },
         [](TAxConfig& c) { c.SetDefUseInputDir(false); }},
        {"DefVersion", [](TAxConfig& c) { c.SetDefVersion(8); },
         [](TAxConfig& c) { c.SetDefVersion(9); }},
        {"DefFPS", [](TAxConfig& c) { c.SetDefFPS(25); }, [](TAxConfig& c) { c.SetDefFPS(30); }},
        {"DefVideoQuality", [](TAxConfig& c) { c.SetDefVideoQuality(TVQuality::vqHigh); },
         [](TAxConfig& c) { c.SetDefVideoQuality(TVQuality::vqLow); }},
        {"DefVideoFormat", [](TAxConfig& c) { c.SetDefVideoFormat(TVideoFormat::vfAVI); },
         [](TAxConfig& c) { c.SetDefVideoFormat(TVideoFormat::vfMKV); }},
        {"DefVideoBitrate", [](TAxConfig& c) { c.SetDefVideoBitrate(0); },
         [](TAxConfig& c) { c.SetDefVideoBitrate(1000000); }},
        {"DefOutputSuffix", [](TAxConfig& c) { c.SetDefOutputSuffix(""); },
         [](TAxConfig& c) { c.SetDefOutputSuffix("_x"); }},
        {"DefImageStays", [](TAxConfig& c) { c.SetDefImageStays(1e-300); },
         [](TAxConfig& c) { c.SetDefImageStays(0.5); }},
    };
    for (const TSetterCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh object per case keeps the single expected call tied to that case.
        TAxConfig config;
        int calls = 0;
        config.OnChange = [&](TProjObj&) { ++calls; };
        c.SameValue(config);
        EXPECT_FALSE(config.Modified);
        EXPECT_EQ(calls, 0);
        c.NewValue(config);
        EXPECT_TRUE(config.Modified);
        EXPECT_EQ(calls, 1);
    }
}

// These four setters store the value without comparing or reporting, so even non-default values
// leave Modified false and fire nothing; the last check shows the value is still stored.
TEST_F(TAxConfigTest, DirectlyWrittenPropertiesNeverReport) {
    TAxConfig config;
    int calls = 0;
    config.OnChange = [&](TProjObj&) { ++calls; };
    config.SetInstallTracked(true);
    config.SetPreviewLoop(true);
    config.SetPartnerStatus(2);
    config.SetInstallGUID("{guid}");
    EXPECT_FALSE(config.Modified);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(config.PreviewLoop());
}

// In these cases, NeedPartnerCheck holds only for status 0. NeedInstallReport holds for status 0,
// and for status 1 only when untracked. IsAltPartner holds only for status 2. For example, tracked
// with status 1 gives all three false.
TEST_F(TAxConfigTest, InstallationChecksFollowTrackedAndPartnerStatus) {
    struct TCase {
        bool Tracked;
        int32_t Partner;
        bool PartnerCheck, InstallReport, AltPartner;
    };
    const TCase cases[] = {
        {false, 0, true, true, false},  {true, 0, true, true, false},
        {false, 1, false, true, false}, {true, 1, false, false, false},
        {true, 2, false, false, true},  {true, -1, false, false, false},
    };
    for (const TCase& c : cases) {
        TAxConfig config;
        config.SetInstallTracked(c.Tracked);
        config.SetPartnerStatus(c.Partner);
        EXPECT_EQ(config.NeedPartnerCheck(), c.PartnerCheck) << c.Tracked << c.Partner;
        EXPECT_EQ(config.NeedInstallReport(), c.InstallReport) << c.Tracked << c.Partner;
        EXPECT_EQ(config.IsAltPartner(), c.AltPartner) << c.Tracked << c.Partner;
    }
}

// Config() returns the same instance until ResetConfig is called. Passing an object installs it,
// so the FPS read back is 25, not the 60 set on the old one. Passing nullptr makes the next
// Config() build a new default instance with its file in the user data folder.
TEST_F(TAxConfigTest, GlobalConfigIsReplaceable) {
    TAxConfig& first = Config();
    EXPECT_EQ(&Config(), &first);
    first.SetDefFPS(60);

    auto fresh = std::make_unique<TAxConfig>();
    TAxConfig* freshPointer = fresh.get();
    ResetConfig(std::move(fresh));
    EXPECT_EQ(&Config(), freshPointer);
    EXPECT_EQ(Config().DefFPS(), 25);

    ResetConfig(nullptr);
    EXPECT_EQ(Config().DefFPS(), 25);
    EXPECT_EQ(Config().FileName, GetUserDataFolder() + "ConfigSet.axset");
}

} // namespace
