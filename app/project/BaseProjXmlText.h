#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace loopconv {

// Text forms of property values in XML files. Numbers are read and written in the "C" form
// whatever the user's locale, so a file written under any locale loads the same everywhere.

// Blanks around a value are not part of it (a hand-edited file may have them).
std::string_view TrimBlanks(std::string_view text);
// Nor is a leading '+' part of a number.
std::string_view NumberText(std::string_view text);

template <class T> std::string IntToText(T value) {
    static_assert(std::is_integral_v<T>);
    return std::to_string(value);
}

// 0 for text that is not a decimal number in T's range.
template <class T> T TextToInt(std::string_view text) {
    static_assert(std::is_integral_v<T>);
    const std::string_view digits = NumberText(text);
    T value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return 0;
    return value;
}

// The shortest text that reads back the same number: "0", "2.5", "1e+21".
std::string FloatToText(double value);
// 0 for text that is not a finite number. A comma as the decimal separator is accepted too, as
// files of other programs may have been written with the user's number format.
double TextToFloat(std::string_view text);
// Nearly equal: the difference lies within the rounding noise of the smaller value.
bool SameFloat(double a, double b);

// The value names of an enumeration, by ordinal.
struct TEnumType {
    std::function<std::string(int ordinal)> Name;
    std::function<std::optional<int>(const std::string& name)> Value;
};

TEnumType EnumOfNames(std::vector<std::string> names);
const TEnumType& BooleanType(); // "False", "True"

template <class E>
TEnumType EnumOf(const char* (*nameOf)(E), std::optional<E> (*valueOf)(const std::string&)) {
    return {[nameOf](int ordinal) { return std::string(nameOf(static_cast<E>(ordinal))); },
            [valueOf](const std::string& name) -> std::optional<int> {
                if (const std::optional<E> value = valueOf(name))
                    return static_cast<int>(*value);
                return std::nullopt;
            }};
}

// A set is a bit mask by element ordinal; its text lists the element names in brackets: "[a,c]".
std::string SetToText(uint64_t bits, const TEnumType& element);
// Brackets and blanks around names are optional. nullopt when a name is no element of a set
// of bitCount elements.
std::optional<uint64_t> TextToSet(std::string_view text, const TEnumType& element, int bitCount);

} // namespace loopconv
