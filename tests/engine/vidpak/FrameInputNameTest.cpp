/*
 * Checks ParseFrameInputName, which reads the semicolon-separated key=value name a job gives the
 * frameinput input. The keys are a= for the adapter number, r= for the rate as num/den, s= for
 * width*height, and the optional bpp, t and pf, in any order. Every rejected name must raise
 * EConvertError whose text contains "Invalid frame input name".
 */
#include "vidpak/FrameInputName.h"
#include "loopconv/EngineError.h"

#include <gtest/gtest.h>

using namespace loopconv;

namespace {

TEST(FrameInputName, ReadsTheNameTheJobWrites) {
    const TFrameInputName name =
        ParseFrameInputName("a=140737488355328;r=30000/1001;s=104*76;bpp=24;t=yuv;pf=yuv420p");
    EXPECT_EQ(name.Adapter, 140737488355328u);
    EXPECT_EQ(name.RateNum, 30000);
    EXPECT_EQ(name.RateDen, 1001);
    EXPECT_EQ(name.Width, 104);
    EXPECT_EQ(name.Height, 76);
    // Round trip through FormatFrameInputName, though only the adapter is compared.
    EXPECT_EQ(ParseFrameInputName(FormatFrameInputName(name)).Adapter, name.Adapter);
}

TEST(FrameInputName, TheDescriptiveFieldsMayBeLeftOut) {
    // Sits exactly on the accepted limits: width 8192 passes while 8193 is refused, rate 1/100
    // passes while 1/101 is refused, and the adapter may be UINT64_MAX.
    const TFrameInputName name = ParseFrameInputName("s=8192*1;r=1/100;a=18446744073709551615");
    EXPECT_EQ(name.Adapter, UINT64_MAX);
    EXPECT_EQ(name.Width, 8192);
    EXPECT_EQ(name.Height, 1);
}

class TMalformedNameTest : public testing::TestWithParam<const char*> {};

TEST_P(TMalformedNameTest, IsRefusedWithAReason) {
    try {
        ParseFrameInputName(GetParam());
        // A parse that returns is a failure; an exception of another type escapes and fails the
        // test too.
        ADD_FAILURE() << "accepted";
    } catch (const EConvertError& error) {
        EXPECT_NE(std::string(error.what()).find("Invalid frame input name"), std::string::npos);
    }
}

// Cases cover missing keys, a trailing separator, a duplicate key, zero, a sign, a space or a
// suffix on the adapter, one past UINT64_MAX, bad or out-of-range rates, bad sizes, unexpected
// descriptive values and unknown keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, TMalformedNameTest,
    testing::Values(
        "", "a=1", "r=25/1;s=64*48", "a=1;r=25/1;s=64*48;", "a=1;a=1;r=25/1;s=64*48",
        "a=0;r=25/1;s=64*48", "a=-1;r=25/1;s=64*48", "a=+1;r=25/1;s=64*48", "a= 1;r=25/1;s=64*48",
        "a=1x;r=25/1;s=64*48", "a=18446744073709551616;r=25/1;s=64*48", "a=1;r=25;s=64*48",
        "a=1;r=25/0;s=64*48", "a=1;r=0/1;s=64*48", "a=1;r=1001/1;s=64*48", "a=1;r=1/101;s=64*48",
        "a=1;r=25/1;s=64*0", "a=1;r=25/1;s=8193*48", "a=1;r=25/1;s=64*48*2", "a=1;r=25/1;s=64",
        "a=1;r=25/1;s=64*48;bpp=8", "a=1;r=25/1;s=64*48;t=rgb", "a=1;r=25/1;s=64*48;pf=rgb24",
        "a=1;r=25/1;s=64*48;x=1", "a=1;r=25/1;s=64*48;junk", "a=1;r=99999999999/1;s=64*48"));

TEST(FrameInputName, RefusesOverlongText) {
    EXPECT_THROW(ParseFrameInputName("a=1;r=25/1;s=64*48;t=" + std::string(1000, 'y')),
                 EConvertError);
}

} // namespace
