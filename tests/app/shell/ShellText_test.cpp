/*
 * Tests the shell's text helpers. OneLine joins message box text into one line, and StripUrlQuery
 * and WebAddresses prepare web addresses. TConsoleProgress reports conversion progress either as
 * separate lines or by rewriting one terminal line.
 */
#include "shell/AppUrls.h"
#include "shell/ConsoleProgress.h"
#include "shell/MsgBox.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace loopconv;

TEST(ShellText, MessageBoxTextOnOneLine) {
    // Each run of CR and LF becomes one space, and the ends are trimmed.
    EXPECT_EQ(OneLine("Conversion failed!\r\n\r\nError message:\r\nno space left"),
              "Conversion failed! Error message: no space left");
    EXPECT_EQ(OneLine("Invalid file type:\r\n/tmp/a b.txt"), "Invalid file type: /tmp/a b.txt");
    EXPECT_EQ(OneLine("\r\nplain\n"), "plain");
}

TEST(ShellText, WebAddressesWithoutTheirQuery) {
    EXPECT_EQ(StripUrlQuery("https://a.example/buy?src=app&x=1"), "https://a.example/buy");
    EXPECT_EQ(StripUrlQuery("https://a.example/guide/"), "https://a.example/guide/");
    // Everything from the first "?" on is dropped, so a bare query leaves an empty string.
    EXPECT_EQ(StripUrlQuery("?only"), "");
    // The partner set only when asked for.
    EXPECT_EQ(&WebAddresses(true), &kPartnerWebAddresses);
    EXPECT_EQ(&WebAddresses(false), &kWebAddresses);
}

TEST(ShellText, ProgressIntoALogShowsEveryTenth) {
    std::ostringstream out;
    TConsoleProgress progress(out, "in.gif", false);
    // Prints only when the tens digit changes, showing the value rounded down: 47 shows "40%" and
    // 99 shows "90%". The repeated 10 and 100 print nothing.
    for (const int percent : {0, 3, 9, 10, 10, 47, 52, 99, 100, 100})
        progress.Update(percent);
    progress.Finish();
    EXPECT_EQ(out.str(), "loopcast: converting in.gif: 0%\n"
                         "loopcast: converting in.gif: 10%\n"
                         "loopcast: converting in.gif: 40%\n"
                         "loopcast: converting in.gif: 50%\n"
                         "loopcast: converting in.gif: 90%\n"
                         "loopcast: converting in.gif: 100%\n");
}

TEST(ShellText, ProgressOnATerminalRewritesOneLine) {
    std::ostringstream out;
    TConsoleProgress progress(out, "in.gif", true);
    progress.Update(5);
    progress.Update(5);
    progress.Update(6);
    progress.Finish();
    // Each new value begins with CR to overwrite the line, the repeated 5 is skipped, and Finish
    // ends the line.
    EXPECT_EQ(out.str(), "\rloopcast: converting in.gif: 5%\rloopcast: converting in.gif: 6%\n");
}
