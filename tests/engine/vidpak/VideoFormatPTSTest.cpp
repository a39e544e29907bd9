/*
 * Checks StrToPTS and FormatPTS, which convert between "H:MM:SS.fff" text and time stamps; the
 * second argument is the number of decimal places. The cases treat Unit_Nano as one second:
 * "00:00:01.500" is 1500000. Hours may exceed two digits, and unreadable text gives -1.
 */
#include "loopconv/VideoFormat.h"

#include <gtest/gtest.h>

using namespace loopconv;

namespace {

TEST(VideoFormatPTS, TimeStampsRoundTripThroughText) {
    const std::pair<const char*, int64_t> cases[] = {
        {"00:00:00.000", 0},
        {"00:00:01.500", 1500000},
        {"01:02:03.456", (3600 + 120 + 3) * Unit_Nano + 456000},
        {"100:00:00.001", 360000 * Unit_Nano + 1000},
    };
    for (const auto& [text, pts] : cases) {
        EXPECT_EQ(StrToPTS(text, 3), pts) << text;
        EXPECT_EQ(FormatPTS(pts, 3), text);
    }
}

TEST(VideoFormatPTS, ShortFormsAndFractionsBelowTheDigitsAreRead) {
    EXPECT_EQ(StrToPTS("90", 3), 90 * Unit_Nano);
    EXPECT_EQ(StrToPTS("1:30", 3), 90 * Unit_Nano);
    EXPECT_EQ(StrToPTS("0:0:2.5", 3), 2500000);
    EXPECT_EQ(StrToPTS("00:00:01.2345", 3), -1) << "more places than asked for";
    // 1999999 is 1.999999 s; the last three digits are dropped, so the text shows .999 rather than
    // 2.000.
    EXPECT_EQ(FormatPTS(1999999, 3), "00:00:01.999") << "truncates, never rounds up";
    EXPECT_EQ(FormatPTS(-5, 3), "00:00:00.000");
}

TEST(VideoFormatPTS, MalformedTextIsMinusOne) {
    for (const char* text : {"", "abc", "1:2:3:4", "1.", ".5", "1:", ":1", "1 ", "-1", "1:2.3.4"})
        EXPECT_EQ(StrToPTS(text, 3), -1) << '"' << text << '"';
}

} // namespace
