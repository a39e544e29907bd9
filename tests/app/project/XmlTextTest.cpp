/*
 * Checks the text conversions used for XML property values: integers, floats, booleans and sets.
 * Reading is strict: the text must be the whole value, in range and in plain decimal. Otherwise
 * the result is zero for numbers and nullopt for booleans and sets. Floats are written in the
 * shortest form that reads back exactly, whatever the global locale.
 */
#include "project/BaseProjXmlText.h"

#include <gtest/gtest.h>

#include <limits>
#include <locale>

using namespace loopconv;

namespace {

struct TIntCase {
    const char* Text;
    int64_t Expected;
};

TEST(XmlTextTest, Int32TextThatIsNoNumberGivesZero) {
    // Surrounding whitespace and one sign are allowed. Trailing text, a fraction, a hex prefix or
    // a value beyond the type's range gives 0; for example, 2147483648 is one past the int32
    // maximum.
    const TIntCase cases[] = {
        {"25", 25},        {" 25\n", 25}, {"+7", 7},
        {"-3", -3},        {"", 0},       {"abc", 0},
        {"12abc", 0},      {"1.5", 0},    {"2147483647", std::numeric_limits<int32_t>::max()},
        {"2147483648", 0}, {"+-5", 0},    {"0x10", 0},
    };
    for (const TIntCase& c : cases)
        EXPECT_EQ(TextToInt<int32_t>(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(XmlTextTest, SmallIntegersOutOfTheirRangeGiveZero) {
    EXPECT_EQ(TextToInt<uint8_t>("255"), 255);
    // The range is that of the target type, so uint8_t rejects 256 and negatives.
    EXPECT_EQ(TextToInt<uint8_t>("256"), 0);
    EXPECT_EQ(TextToInt<uint8_t>("-1"), 0);
    EXPECT_EQ(TextToInt<int8_t>("-128"), -128);
    EXPECT_EQ(TextToInt<int8_t>("-129"), 0);
    EXPECT_EQ(TextToInt<uint32_t>("4294967295"), 4294967295u);
    EXPECT_EQ(TextToInt<int64_t>("-9223372036854775808"), std::numeric_limits<int64_t>::min());
}

TEST(XmlTextTest, IntegerTextIsPlainDecimal) {
    EXPECT_EQ(IntToText<uint8_t>(200), "200"); // not a character
    EXPECT_EQ(IntToText<int8_t>(-5), "-5");
    EXPECT_EQ(IntToText<int64_t>(-9000000000), "-9000000000");
}

TEST(XmlTextTest, FloatTextIsTheShortestFormThatReadsBack) {
    // Negative zero prints as 0, and large values switch to exponent form, as 1e21 does.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"}, {-0.0, "0"}, {2.5, "2.5"}, {0.1, "0.1"}, {-3.0, "-3"}, {1e21, "1e+21"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FloatToText(value), text);
    // These values have no short exact decimal form, so they are checked by round trip instead of
    // by text.
    for (double value : {1.0 / 3, 123456.789e-20, std::numeric_limits<double>::max()})
        EXPECT_EQ(TextToFloat(FloatToText(value)), value);
}

TEST(XmlTextTest, FloatTextThatIsNoFiniteNumberGivesZero) {
    // A comma is accepted as the decimal mark only when it is the sole separator. Text with both
    // marks or several commas gives 0, as do nan, inf and 1e999, which overflows to infinity.
    const std::pair<const char*, double> cases[] = {
        {"2.5", 2.5}, {"2,5", 2.5},   {" -3 ", -3}, {"1e3", 1000}, {"+0.5", 0.5},
        {"", 0},      {"abc", 0},     {"2.5x", 0},  {"nan", 0},    {"inf", 0},
        {"1e999", 0}, {"1,234.5", 0}, {"1,2,3", 0}, {",", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(TextToFloat(text), value) << '"' << text << '"';
}

// A program that formats with the user's locale would write "2,5" here.
struct TCommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(XmlTextTest, FloatTextIgnoresTheGlobalLocale) {
    // Installs a global locale whose decimal mark is a comma, and restores the old one before any
    // expectation so later tests see the usual locale.
    const std::locale old = std::locale::global(std::locale(std::locale(), new TCommaDecimal));
    const std::string text = FloatToText(2.5);
    const double value = TextToFloat("0.25");
    std::locale::global(old);
    EXPECT_EQ(text, "2.5");
    EXPECT_EQ(value, 0.25);
}

TEST(XmlTextTest, SameFloatAllowsOnlyRoundingNoise) {
    // Tolerance scales with magnitude and has a tiny floor near zero: 1e-16 counts as equal to 0,
    // while 1e-10 does not.
    EXPECT_TRUE(SameFloat(1.0, 1.0 + 1e-13));
    EXPECT_TRUE(SameFloat(0.0, 1e-16));
    EXPECT_TRUE(SameFloat(1e20, 1e20 * (1 + 1e-14)));
    EXPECT_FALSE(SameFloat(1.0, 1.0001));
    EXPECT_FALSE(SameFloat(0.0, 1e-10));
    EXPECT_FALSE(SameFloat(-1.0, 1.0));
}

TEST(XmlTextTest, BooleanNamesAreExact) {
    EXPECT_EQ(BooleanType().Name(0), "False");
    EXPECT_EQ(BooleanType().Name(1), "True");
    // Only the exact names True and False map to a value; other spellings give nullopt.
    EXPECT_EQ(BooleanType().Value("True"), 1);
    EXPECT_EQ(BooleanType().Value("False"), 0);
    for (const char* text : {"true", "1", "yes", ""})
        EXPECT_EQ(BooleanType().Value(text), std::nullopt) << text;
}

TEST(XmlTextTest, SetTextListsNamesInBrackets) {
    const TEnumType element = EnumOfNames({"a", "b", "c"});
    EXPECT_EQ(SetToText(0, element), "[]");
    // Bit i stands for name i, so 0b101 lists a and c.
    EXPECT_EQ(SetToText(0b101, element), "[a,c]");
    EXPECT_EQ(SetToText(0b111, element), "[a,b,c]");
}

TEST(XmlTextTest, SetTextWithAnUnknownNameIsInvalid) {
    const TEnumType element = EnumOfNames({"a", "b", "c"});
    // Brackets and whitespace around names are optional, and empty text is the empty set. An
    // unknown, empty or wrong-case name makes the whole text invalid.
    const std::pair<const char*, std::optional<uint64_t>> cases[] = {
        {"[a,c]", 0b101},
        {"[]", 0},
        {"", 0},
        {" [ b , c ] ", 6},
        {"a,b", 3},
        {"[a,x]", std::nullopt},
        {"[a,,b]", std::nullopt},
        {"[A]", std::nullopt},
    };
    for (const auto& [text, bits] : cases)
        EXPECT_EQ(TextToSet(text, element, 8), bits) << '"' << text << '"';
    // The third argument limits how many bits the result may use; with 2, only elements 0 and 1
    // fit.
    EXPECT_EQ(TextToSet("[c]", element, 2), std::nullopt); // no room for element 2
}

} // namespace
