/*
 * Tests the six-line environment header written at the top of a new log, and the mapping from
 * locale names to Windows language ids. EnvironmentHeader formats a TEnvironmentInfo exactly as
 * given. CollectEnvironment fills one from the running machine. WindowsLanguageId reads a locale's
 * language and country.
 */
#include "shell/EnvironmentHeader.h"
#include "shell/LanguageId.h"

#include <gtest/gtest.h>

using namespace loopconv;

TEST(EnvironmentHeader, TheSixLines) {
    TEnvironmentInfo info;
    info.OsName = "Debian GNU/Linux 12 (bookworm)";
    info.OsVersion = "6.1.0-18-amd64";
    info.Is64Bit = true;
    // Printed as "$804": hex without leading zeros.
    info.LanguageId = 0x804;
    info.ScreenWidth = 1920;
    info.ScreenHeight = 1080;
    info.ScreenDPI = 96;
    info.AppTitle = "Veyra Loopcast";
    info.AppVersion = "2.0.0";
    const std::vector<std::string> expected{
        "OS: Debian GNU/Linux 12 (bookworm) (6.1.0-18-amd64) 64 bit",
        "Language: $804",
        "Screen size: 1920 x 1080",
        "Screen DPI: 96",
        "Veyra Loopcast 2.0.0",
        "===============",
    };
    EXPECT_EQ(EnvironmentHeader(info), expected);

    // Without 64 bit the OS line drops its suffix, and 0xC0A shows that hex letters print in upper
    // case.
    info.Is64Bit = false;
    info.LanguageId = 0xC0A;
    const std::vector<std::string> lines = EnvironmentHeader(info);
    EXPECT_EQ(lines[0], "OS: Debian GNU/Linux 12 (bookworm) (6.1.0-18-amd64)");
    EXPECT_EQ(lines[1], "Language: $C0A");
}

TEST(EnvironmentHeader, ThisMachineIsDescribed) {
    const TEnvironmentInfo info = CollectEnvironment("Veyra Loopcast");
    EXPECT_FALSE(info.OsName.empty());
    EXPECT_FALSE(info.OsVersion.empty());
    EXPECT_NE(info.LanguageId, 0);
    // The version comes from the build's LOOPCAST_VERSION.
    EXPECT_EQ(info.AppVersion, LOOPCAST_VERSION);
}

TEST(LanguageId, LocalesMapToWindowsLanguageIds) {
    // An encoding suffix is ignored, and a hyphen with lower case reads like "en_GB". A bare
    // language or an unlisted country gets that language's id ("de_LU" gives 0x407). C, POSIX,
    // unknown, empty and "@latin" names give 0x409.
    const std::pair<const char*, int> cases[] = {
        {"en_US", 1033},        {"en_US.UTF-8", 0x409}, {"zh_CN", 2052},
        {"zh_CN.UTF-8", 0x804}, {"zh_TW", 0x404},       {"ja_JP", 1041},
        {"ja", 1041},           {"ko_KR", 1042},        {"ru_RU", 1049},
        {"de_AT", 0xC07},       {"de", 0x407},          {"de_LU", 0x407},
        {"en-gb", 0x809},       {"pt_BR", 0x416},       {"C", 0x409},
        {"POSIX", 0x409},       {"xx_YY", 0x409},       {"", 0x409},
        {"sr_RS@latin", 0x409},
    };
    for (const auto& [locale, id] : cases)
        EXPECT_EQ(WindowsLanguageId(locale), id) << locale;
}
