#pragma once

#include "project/Language.h"

#include <memory>
#include <string>

namespace loopconv {

// The one language object of the program, installed by the application object at start-up
// and removed (nullptr) at shut-down. Main thread only.
TLanguage* GetLanguage();
void SetLanguage(std::unique_ptr<TLanguage> language);

// The translation of key, or empty text when there is no language object or no such key.
std::string GetLangText(const std::string& key);

} // namespace loopconv
