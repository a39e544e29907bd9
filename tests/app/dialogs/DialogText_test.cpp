/*
 * Checks duration text: blank fields count as zero, a field may pass its usual range, and values
 * stay between zero and a day.
 */
#include "dialogs/DialogText.h"
#include "vidpak/VideoFormat.h"

#include <gtest/gtest.h>

using namespace loopconv;

TEST(DialogText, DurationFieldsLeftBlankCountAsZero) {
    struct TCase {
        const char* Text;
        int64_t Ms;
    };
    // 1:2:3.4 is 3600 + 120 + 3 seconds plus 400 ms, 3723400 ms, scaled into the duration unit
    // before comparing.
    for (const TCase& c : {TCase{"", 0}, TCase{"__:__:__.___", 0}, TCase{"1:2:3.4", 3723400},
                           TCase{"00:00:00.5__", 500}, TCase{"_1:__:3_.___", 3603000},
                           TCase{"00:61:00.000", 3660000}})
        EXPECT_EQ(ParseDurationText(c.Text), c.Ms * (Unit_Nano / 1000)) << c.Text;
}

TEST(DialogText, DurationsStayWithinADay) {
    EXPECT_EQ(ParseDurationText("99:99:99.999"), MaxOutputDuration());
    EXPECT_EQ(DurationText(MaxOutputDuration() + Unit_Nano), "24:00:00.000");
    EXPECT_EQ(DurationText(-5), "00:00:00.000");
    EXPECT_EQ(ParseDurationText(DurationText(12345000)), 12345000);
}
