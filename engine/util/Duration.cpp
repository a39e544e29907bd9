/*
 * Turns "[[H:]M:]S[.fff]" text into microseconds. SplitFields cuts the text at each colon, and
 * FractionUs turns the part after a dot in the last field into microseconds. Each field must then
 * be 1 to 6 digits, and fields after the first must be below 60. Text that fails any check, or a
 * total that is zero or above kMaxDurationUs, gives nullopt.
 */
#include "loopconv/Duration.h"

#include <cctype>
#include <vector>

namespace loopconv {

namespace {

constexpr size_t kMaxFieldDigits = 6; // keeps every product below int64 overflow
constexpr int kMaxFractionDigits = 3;

bool AllDigits(const std::string& text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits)
        return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::vector<std::string> SplitFields(const std::string& text) {
    // Starting with one empty field makes "" give {""}, which AllDigits then refuses, and makes
    // "1:2:3" give three fields.
    std::vector<std::string> fields(1);
    for (const char c : text) {
        if (c == ':')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// The fraction's microseconds, or -1 when it is not up to three digits.
int64_t FractionUs(const std::string& digits) {
    if (digits.size() > kMaxFractionDigits || (!digits.empty() && !AllDigits(digits, 3)))
        return -1;
    int64_t value = 0;
    // The fraction is right-padded to three places: "5" gives 500 and "25" gives 250; multiplied
    // by 1000 that is 500000 or 250000 µs. An empty fraction ("1.") gives 0.
    for (size_t i = 0; i < kMaxFractionDigits; ++i)
        value = value * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    return value * 1000;
}

} // namespace

std::optional<int64_t> ParseDuration(const std::string& text) {
    std::vector<std::string> fields = SplitFields(text);
    if (fields.size() > 3)
        return std::nullopt;
    std::string& last = fields.back();
    int64_t fractionUs = 0;
    // Only the last field may carry a fraction. A dot in an earlier field stays in that field and
    // fails AllDigits.
    if (const auto dot = last.find('.'); dot != std::string::npos) {
        fractionUs = FractionUs(last.substr(dot + 1));
        last.erase(dot);
        if (fractionUs < 0)
            return std::nullopt;
    }
    int64_t seconds = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!AllDigits(fields[i], kMaxFieldDigits))
            return std::nullopt;
        const int64_t value = std::stoll(fields[i]);
        // The first field has no upper limit, so "75" is accepted but "1:75" is refused.
        if (i > 0 && value >= 60) // minutes and seconds after a larger field
            return std::nullopt;
        // For example, "1:02:03.5" gives 3723 s, and the total becomes 3723500000 µs.
        seconds = seconds * 60 + value;
    }
    const int64_t totalUs = seconds * 1000000 + fractionUs;
    if (totalUs <= 0 || totalUs > kMaxDurationUs)
        return std::nullopt;
    return totalUs;
}

} // namespace loopconv
