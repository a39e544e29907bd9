/*
 * Test helpers: a scoped environment variable, UTF-8 to UTF-16 byte conversions, and whole-file
 * binary reading and writing. UTF-8 text is turned into wide characters with pugixml's as_wide,
 * then split into UTF-16 code units, then laid out in the chosen byte order. The reverse path
 * rebuilds code points from byte pairs and returns through as_utf8.
 */
#include "ProjectTestSupport.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

TScopedEnv::TScopedEnv(std::string name, const std::optional<std::string>& value)
    : FName(std::move(name)) {
    // The old value is copied before setenv can change the string getenv returned.
    if (const char* old = std::getenv(FName.c_str()))
        FOld = old;
    if (value)
        setenv(FName.c_str(), value->c_str(), 1);
    else
        unsetenv(FName.c_str());
}

// Restores the earlier value, or removes the variable if it had none.
TScopedEnv::~TScopedEnv() {
    if (FOld)
        setenv(FName.c_str(), FOld->c_str(), 1);
    else
        unsetenv(FName.c_str());
}

namespace {

// Code points at or above 0x10000 become a surrogate pair; for example, U+1F39E gives 0xD83C then
// 0xDF9E.
std::u16string ToUtf16(const std::string& text) {
    std::u16string units;
    for (wchar_t c : pugi::as_wide(text.c_str())) {
        const auto code = static_cast<char32_t>(c);
        if (code < 0x10000) {
            units += static_cast<char16_t>(code);
        } else {
            units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    return units;
}

std::string Bytes(const std::u16string& units, bool bigEndian) {
    std::string bytes;
    for (char16_t unit : units) {
        const char low = static_cast<char>(unit & 0xFF);
        // Each unit gives two bytes, low byte first unless bigEndian is set.
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

} // namespace

std::string Utf8ToUtf16Le(const std::string& text) {
    return Bytes(ToUtf16(text), false);
}
std::string Utf8ToUtf16Be(const std::string& text) {
    return Bytes(ToUtf16(text), true);
}

std::string Utf16LeToUtf8(const std::string& bytes) {
    std::wstring wide;
    // Reads the bytes in pairs and ignores an odd trailing byte. A high surrogate is combined with
    // the next unit; for example, 0xD83C then 0xDF9E gives 0x1F39E.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit =
            static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = static_cast<unsigned char>(bytes[i + 2]) |
                                 static_cast<unsigned char>(bytes[i + 3]) << 8;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        wide += static_cast<wchar_t>(unit);
    }
    return pugi::as_utf8(wide);
}

std::string ReadFileString(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // Reads the whole file in binary mode, so bytes such as a UTF-16 byte-order mark come through
    // unchanged.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileString(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // The stream state is checked after writing, so both a failed open and a failed write throw.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace testing_support
