/*
 * Converts property values between their in-memory form and the locale-independent text kept in
 * XML files. Numbers go through std::from_chars and std::to_chars, enumerations through a pair of
 * name and ordinal lookups, and sets through bracketed name lists built on those lookups. Readers
 * pass text through NumberText first, so surrounding blanks and one leading '+' are accepted on
 * read, while the writers never produce either.
 */
#include "project/BaseProjXmlText.h"

#include <algorithm>
#include <cmath>

namespace loopconv {

namespace {

// Succeeds only when the whole text is consumed and the result is finite: "1.5x", "inf", "nan" and
// an out-of-range "1e400" all give nullopt.
std::optional<double> ParseFloat(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // find_last_not_of cannot return npos here, since a non-blank exists; for "  ab " first is 2
    // and last is 3, so the length is 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string_view NumberText(std::string_view text) {
    text = TrimBlanks(text);
    // from_chars rejects a leading '+', so one is removed; "+-3" keeps its '+' and still fails
    // instead of reading as -3, and a lone "+" is left alone.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    return text;
}

std::string FloatToText(double value) {
    // -0.0 compares equal to 0 as well, so negative zero is written as "0" too.
    if (value == 0)
        return "0"; // not "-0"
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

double TextToFloat(std::string_view text) {
    const std::string_view number = NumberText(text);
    if (const std::optional<double> value = ParseFloat(number))
        return *value;
    // The comma fallback applies only with exactly one comma and no point: "2,5" reads as 2.5,
    // while "1,234.5" and "1,2,3" give 0.
    if (std::count(number.begin(), number.end(), ',') != 1 || number.find('.') != number.npos)
        return 0;
    std::string decimal(number);
    decimal[decimal.find(',')] = '.';
    return ParseFloat(decimal).value_or(0);
}

bool SameFloat(double a, double b) {
    constexpr double resolution = 1e-15;
    // For two values near 1000 the tolerance is 1000 * 1000 * 1e-15 = 1e-9; near zero the floor of
    // 1e-15 applies, so 0 and 1e-16 count as the same.
    const double epsilon =
        std::max(std::min(std::fabs(a), std::fabs(b)) * 1000 * resolution, resolution);
    return std::fabs(a - b) <= epsilon;
}

TEnumType EnumOfNames(std::vector<std::string> names) {
    // Each lambda captures its own copy of names, so the returned TEnumType outlives the argument;
    // an ordinal out of range names nothing (empty text).
    return {[names](int ordinal) {
                return ordinal >= 0 && ordinal < static_cast<int>(names.size()) ? names[ordinal]
                                                                                : std::string();
            },
            [names](const std::string& name) -> std::optional<int> {
                // Linear search; when names repeat, the first ordinal wins.
                for (size_t i = 0; i < names.size(); ++i)
                    if (names[i] == name)
                        return static_cast<int>(i);
                return std::nullopt;
            }};
}

const TEnumType& BooleanType() {
    // Built on the first call and shared afterwards; ordinal 0 is "False" and 1 is "True".
    static const TEnumType type = EnumOfNames({"False", "True"});
    return type;
}

std::string SetToText(uint64_t bits, const TEnumType& element) {
    std::string text = "[";
    // Names come in ascending ordinal order: bits 0b101 over a, b, c gives "[a,c]".
    for (int ordinal = 0; ordinal < 64; ++ordinal) {
        if (!(bits & (uint64_t{1} << ordinal)))
            continue;
        // A size above 1 means something already follows "[", so the comma goes before every name
        // but the first.
        if (text.size() > 1)
            text += ',';
        text += element.Name(ordinal);
    }
    return text + "]";
}

std::optional<uint64_t> TextToSet(std::string_view text, const TEnumType& element, int bitCount) {
    text = TrimBlanks(text);
    // Brackets are removed only as a pair; "[a" keeps its '[' and then fails as a name.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        text = text.substr(1, text.size() - 2);
    uint64_t bits = 0;
    // The loop stops once the remainder is blank, so "[]" and "" both give an empty set (0).
    while (!TrimBlanks(text).empty()) {
        const size_t comma = text.find(',');
        const std::string name(TrimBlanks(text.substr(0, comma)));
        const std::optional<int> ordinal = element.Value(name);
        // Unknown names and ordinals at or beyond bitCount or 64 fail the whole text, which also
        // keeps the shift below inside the 64-bit mask.
        if (!ordinal || *ordinal < 0 || *ordinal >= bitCount || *ordinal >= 64)
            return std::nullopt;
        bits |= uint64_t{1} << *ordinal;
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return bits;
}

} // namespace loopconv
