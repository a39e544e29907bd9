/*
 * Checks where the user data folder and the program folder are found. The data folder follows
 * XDG_DATA_HOME when it is an absolute path. When it is unset, empty or relative, the data folder
 * falls back to .local/share under HOME. Both results end in a slash.
 */
#include "ProjectTestSupport.h"

#include "loopconv/FileUtils.h"
#include "project/UserFolders.h"

#include <gtest/gtest.h>

using namespace loopconv;
using namespace testing_support;

namespace {

TEST(UserFoldersTest, UserDataFolderFollowsTheDataHome) {
    struct TCase {
        std::optional<std::string> DataHome;
        std::string Expected;
    };
    const TCase cases[] = {
        {"/xdg/data", "/xdg/data/Veyra/Loopcast/"},
        {"/xdg/data/", "/xdg/data/Veyra/Loopcast/"},
        {"/Dätä", "/Dätä/Veyra/Loopcast/"},
        {std::nullopt, "/home/tester/.local/share/Veyra/Loopcast/"},
        {"", "/home/tester/.local/share/Veyra/Loopcast/"},
        {"relative/data", "/home/tester/.local/share/Veyra/Loopcast/"},
    };
    // HOME stays fixed for the whole test; each case sets or unsets the data home for its own
    // iteration only.
    TScopedEnv home("HOME", "/home/tester");
    for (const TCase& c : cases) {
        TScopedEnv dataHome("XDG_DATA_HOME", c.DataHome);
        EXPECT_EQ(GetUserDataFolder(), c.Expected) << c.DataHome.value_or("(unset)");
    }
}

TEST(UserFoldersTest, ExeFolderHoldsTheRunningProgram) {
    const std::string folder = GetExeFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The folder must be the test binary's own folder, since the binary is looked up there by
    // name.
    EXPECT_TRUE(FileExists(folder + "test_app_project"));
}

} // namespace
