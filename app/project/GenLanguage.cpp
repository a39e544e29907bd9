/*
 * Keeps the program's single TLanguage in a function-local unique_ptr. SetLanguage replaces and
 * destroys any earlier one, and GetLangText gives empty text while none is installed.
 */
#include "project/GenLanguage.h"

namespace loopconv {

namespace {

std::unique_ptr<TLanguage>& LanguageInstance() {
    static std::unique_ptr<TLanguage> language;
    return language;
}

} // namespace

TLanguage* GetLanguage() {
    return LanguageInstance().get();
}

void SetLanguage(std::unique_ptr<TLanguage> language) {
    LanguageInstance() = std::move(language);
}

std::string GetLangText(const std::string& key) {
    TLanguage* language = GetLanguage();
    return language ? language->Translate(key) : std::string();
}

} // namespace loopconv
