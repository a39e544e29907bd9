#pragma once

#include <string>

namespace loopconv {

// The Windows language id the log header shows for a locale name such as "en_US",
// "zh_CN.UTF-8" or "de": the id of the language in that territory, else of the language's
// main territory, else US English (0x409) for names we do not know ("C", "POSIX", ...).
int WindowsLanguageId(const std::string& localeName);

} // namespace loopconv
