/*
 * Parses and formats the ';'-separated KEY=VALUE text that names a frame input.
 * ParseFrameInputName splits the text at each ';', refuses unkeyed, repeated or unknown fields,
 * and lets ParseField check each value and store the adapter id, rate and size in a
 * TFrameInputName; a, r and s must be present. Every refusal throws EConvertError through Refuse.
 * FormatFrameInputName writes the stored fields back with fixed bpp, t and pf values that the
 * parser accepts.
 */
#include "vidpak/FrameInputName.h"

#include "loopconv/EngineError.h"

#include <cctype>
#include <charconv>
#include <set>

namespace loopconv {

namespace {

constexpr size_t kMaxNameLength = 256;

[[noreturn]] void Refuse(const std::string& text, const std::string& reason) {
    // The name is cut to kMaxNameLength characters so the message stays bounded.
    throw EConvertError("Invalid frame input name \"" + text.substr(0, kMaxNameLength) +
                        "\": " + reason);
}

// Plain decimal digits only: no sign, no blanks, no trailing text.
template <typename T> bool ParseNumber(const std::string& field, T& value) {
    if (field.empty() || !std::isdigit(static_cast<unsigned char>(field[0])))
        return false;
    const char* end = field.data() + field.size();
    // from_chars fails on a value that overflows T, so an over-long number is refused rather than
    // wrapped.
    const auto [ptr, error] = std::from_chars(field.data(), end, value);
    return error == std::errc() && ptr == end;
}

// "A<sep>B" with two numbers in [1, limit].
bool ParsePair(const std::string& field, const std::string& separators, int limit, int& first,
               int& second) {
    // The first separator splits the pair, so "640x480x2" leaves "480x2" as the second number,
    // which fails.
    const size_t pos = field.find_first_of(separators);
    if (pos == std::string::npos)
        return false;
    return ParseNumber(field.substr(0, pos), first) && ParseNumber(field.substr(pos + 1), second) &&
           first >= 1 && second >= 1 && first <= limit && second <= limit;
}

void ParseRate(const std::string& text, const std::string& value, TFrameInputName& name) {
    if (!ParsePair(value, "/", 1000000, name.RateNum, name.RateDen))
        Refuse(text, "the frame rate \"" + value + "\" is not NUM/DEN");
    // Checks 1/100 <= NUM/DEN <= kMaxFrameRate without division, in 64 bits so NUM*100 cannot
    // overflow; e.g. 1/200 is refused because 1*100 < 200.
    if (name.RateNum > static_cast<int64_t>(kMaxFrameRate) * name.RateDen ||
        static_cast<int64_t>(name.RateNum) * 100 < name.RateDen)
        Refuse(text, "the frame rate " + value + " is outside 0.01 to 1000 per second");
}

void ParseSize(const std::string& text, const std::string& value, TFrameInputName& name) {
    if (!ParsePair(value, "*x", kMaxFrameSide, name.Width, name.Height))
        Refuse(text, "the frame size \"" + value + "\" is not W*H of at most " +
                         std::to_string(kMaxFrameSide) + " pixels a side");
}

void ParseField(const std::string& text, const std::string& key, const std::string& value,
                TFrameInputName& name) {
    if (key == "a") {
        if (!ParseNumber(value, name.Adapter) || name.Adapter == 0)
            Refuse(text, "the adapter \"" + value + "\" is not a number");
    } else if (key == "r") {
        ParseRate(text, value, name);
    } else if (key == "s") {
        ParseSize(text, value, name);
    } else if (key == "bpp") {
        // Either depth is accepted but not stored; FormatFrameInputName always writes 24.
        if (value != "24" && value != "32")
            Refuse(text, "bpp must be 24 or 32");
    } else if (key == "t") {
        if (value != "yuv")
            Refuse(text, "the buffer type must be yuv");
    } else if (key == "pf") {
        if (value != "yuv420p")
            Refuse(text, "the pixel format must be yuv420p");
    } else {
        Refuse(text, "unknown field \"" + key + "\"");
    }
}

} // namespace

TFrameInputName ParseFrameInputName(const std::string& text) {
    if (text.size() > kMaxNameLength)
        Refuse(text, "too long");
    TFrameInputName name;
    std::set<std::string> seen;
    size_t start = 0;
    // The <= lets the text after the last ';' (or the whole text when it has none) be parsed; an
    // empty text or a trailing ';' yields an empty field, which has no '=' and is refused.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string field = text.substr(start, end - start);
        const size_t equals = field.find('=');
        if (equals == std::string::npos)
            Refuse(text, "\"" + field + "\" is not KEY=VALUE");
        const std::string key = field.substr(0, equals);
        if (!seen.insert(key).second)
            Refuse(text, "field \"" + key + "\" appears twice");
        ParseField(text, key, field.substr(equals + 1), name);
        start = end + 1;
    }
    for (const char* required : {"a", "r", "s"})
        if (seen.count(required) == 0)
            Refuse(text, std::string("field \"") + required + "\" is missing");
    return name;
}

std::string FormatFrameInputName(const TFrameInputName& name) {
    return "a=" + std::to_string(name.Adapter) + ";r=" + std::to_string(name.RateNum) + "/" +
           std::to_string(name.RateDen) + ";s=" + std::to_string(name.Width) + "*" +
           std::to_string(name.Height) + ";bpp=24;t=yuv;pf=yuv420p";
}

} // namespace loopconv
