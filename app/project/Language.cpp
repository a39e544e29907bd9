/*
 * Loads a language XML file on demand and reads translations as the text of the document element's
 * children. Load records the attempt; IsAvailable and Translate trigger one load of FLangName if
 * nothing was tried yet.
 */
#include "project/Language.h"

#include "loopconv/FileUtils.h"
#include "project/BaseProjMsgBox.h"
#include "project/BaseProjXmlFile.h"

#include <pugixml.hpp>

#include <exception>

namespace loopconv {

TLanguage::TLanguage(std::string exeFolder) : FExeFolder(AddDirChar(exeFolder)) {}

TLanguage::~TLanguage() = default;

bool TLanguage::Load(const std::string& name) {
    // Set first, so a missing file also counts as an attempt and EnsureAttempted does not try
    // again.
    FAttempted = true;
    const std::string fileName = FExeFolder + "Languages/" + name + ".xml";
    // Returning before FDoc is replaced keeps an earlier language's document in use.
    if (!FileExists(fileName))
        return false;
    FDoc = std::make_unique<pugi::xml_document>();
    try {
        LoadXmlFile(*FDoc, fileName);
    } catch (const std::exception&) {
        ShowMessageBox("Load language failed, please check!", "Error", kMbOk, kMbIconError);
        // FFailed is never cleared, so after one parse failure IsAvailable stays false even if a
        // later Load succeeds.
        FFailed = true;
        return false;
    }
    // pugixml yields empty text for a missing attribute, so a file without Id leaves FId empty.
    FId = FDoc->document_element().attribute("Id").value();
    FLoadedFile = fileName;
    FLangName = name;
    return true;
}

bool TLanguage::IsAvailable() {
    EnsureAttempted();
    return FDoc && !FFailed;
}

std::string TLanguage::Translate(const std::string& key) {
    if (!IsAvailable())
        return {};
    // A missing child gives a null node whose text is "", so an unknown key translates to empty
    // text.
    return FDoc->document_element().child(key.c_str()).text().get();
}

void TLanguage::EnsureAttempted() {
    if (!FAttempted)
        Load(FLangName);
}

} // namespace loopconv
