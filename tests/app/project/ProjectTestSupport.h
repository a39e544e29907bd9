#pragma once

#include <optional>
#include <string>

namespace testing_support {

// Sets (or with nullopt unsets) an environment variable for the scope's lifetime.
class TScopedEnv {
public:
    TScopedEnv(std::string name, const std::optional<std::string>& value);
    ~TScopedEnv();
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    std::string FName;
    std::optional<std::string> FOld;
};

// UTF-8 <-> UTF-16 little endian, without byte-order mark.
std::string Utf8ToUtf16Le(const std::string& text);
std::string Utf16LeToUtf8(const std::string& bytes);
std::string Utf8ToUtf16Be(const std::string& text);

std::string ReadFileString(const std::string& path);
void WriteFileString(const std::string& path, const std::string& bytes);

} // namespace testing_support
