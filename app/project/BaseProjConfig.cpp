/*
 * Stores a TBaseConfig as one XML file. Load parses FileName and passes the document element to
 * LoadFromXML. Save builds a UTF-16 document with a "Config" root, serialises it and checks that
 * it parses again, then swaps it in over the old file.
 */
#include "project/BaseProjConfig.h"

#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"
#include "project/BaseProjXmlFile.h"
#include "project/UserFolders.h"

#include <exception>

namespace loopconv {

TBaseConfig::TBaseConfig() : TProjObj(nullptr), FileName(GetExeFolder() + "ConfigSet.xml") {}

void TBaseConfig::Load() {
    if (FLoaded || !FileExists(FileName))
        return;
    try {
        pugi::xml_document doc;
        LoadXmlFile(doc, FileName);
        // If LoadFromXML throws, the properties it already set keep their new values; FLoaded
        // stays false, so a later Load reads the file again.
        LoadFromXML(doc.document_element());
    } catch (const std::exception&) {
        return; // an unreadable configuration leaves the defaults
    }
    FLoaded = true;
    AfterLoad();
}

bool TBaseConfig::Save(bool silent) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-16";
    pugi::xml_node root = doc.append_child("Config");
    root.append_attribute("project") = ProjName.c_str();
    root.append_attribute("version") = LOOPCAST_VERSION;
    SaveToXML(root);

    const std::string data = SaveXmlToUtf16(doc);
    // Reparsing the serialised bytes catches a property text that yields malformed XML before the
    // old file is touched.
    if (!XmlBufferParses(data)) {
        if (!silent)
            throw EConvertError("error occurs when save xml file.");
        return false;
    }
    ReplaceFileContents(FileName, data);
    return true;
}

} // namespace loopconv
