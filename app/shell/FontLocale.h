#pragma once

#include <QString>

namespace loopconv {

// What the windows' fonts become under a system language: nothing for US English and
// Simplified Chinese, else "Arial" with the language's character set.
struct TFontLocale {
    bool Change = false;
    QString Family;
    int Charset = 0;
};

TFontLocale FontLocaleOf(int languageId);
// The system default language as a Windows language id (1033 for US English).
int SystemLanguageId();

} // namespace loopconv
