#pragma once

#include "project/UserFolders.h"

#include <memory>
#include <string>

namespace pugi {
class xml_document;
}

namespace loopconv {

// One language file, exeFolder + "Languages/" + name + ".xml": each child element of the
// document element is one entry, its name the key and its text the translation. A missing
// file means no translation; a file that does not parse is reported once and then means no
// translation for the rest of the run. Main thread only.
class TLanguage {
public:
    explicit TLanguage(std::string exeFolder = GetExeFolder());
    ~TLanguage();
    TLanguage(const TLanguage&) = delete;
    TLanguage& operator=(const TLanguage&) = delete;

    // False when the file is missing (an earlier language stays) or does not parse.
    bool Load(const std::string& name);
    // Loads LangName first when nothing was attempted yet.
    bool IsAvailable();
    // Empty when the key is missing or no language is available.
    std::string Translate(const std::string& key);

    const std::string& Id() const { return FId; }
    const std::string& LoadedFile() const { return FLoadedFile; }
    bool Failed() const { return FFailed; }
    bool Attempted() const { return FAttempted; }
    const std::string& LangName() const { return FLangName; }
    const std::string& ExeFolder() const { return FExeFolder; }

private:
    void EnsureAttempted();

    std::string FExeFolder;
    std::unique_ptr<pugi::xml_document> FDoc;
    std::string FId;
    std::string FLoadedFile;
    bool FFailed = false;
    bool FAttempted = false;
    std::string FLangName = "Default";
};

} // namespace loopconv
