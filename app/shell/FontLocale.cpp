/*
 * Maps a Windows language id to how the windows' fonts should change, using a small table of
 * per-language character sets.
 */
#include "shell/FontLocale.h"

#include "shell/LanguageId.h"

#include <QLocale>

namespace loopconv {

namespace {

constexpr int kUsEnglish = 1033;
constexpr int kChinesePrc = 2052;
constexpr int kDefaultCharset = 1;

struct TCharsetOfLanguage {
    int LanguageId;
    int Charset;
};

constexpr TCharsetOfLanguage kCharsets[] = {{1041, 128}, {1042, 129}, {1049, 204}};

} // namespace

TFontLocale FontLocaleOf(int languageId) {
    if (languageId == kUsEnglish || languageId == kChinesePrc)
        return {};
    TFontLocale locale{true, QStringLiteral("Arial"), kDefaultCharset};
    // Ids absent from kCharsets still switch to Arial, but keep kDefaultCharset.
    for (const TCharsetOfLanguage& entry : kCharsets)
        if (entry.LanguageId == languageId)
            locale.Charset = entry.Charset;
    return locale;
}

int SystemLanguageId() {
    return WindowsLanguageId(QLocale::system().name().toStdString());
}

} // namespace loopconv
