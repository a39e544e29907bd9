#pragma once

#include "project/BaseProjObj.h"

#include <string>

namespace loopconv {

// A persistent object stored as one XML file: document element "Config" with the attributes
// "project" and "version", one child element per published property.
class TBaseConfig : public TProjObj {
public:
    TBaseConfig();

    // Reads FileName once: after a successful load, later calls do nothing. A missing file keeps
    // the current values; a file that does not parse or load is dropped silently, keeping the
    // values assigned before the error.
    void Load();
    // Writes FileName when the serialised document parses again, replacing the old file only
    // once the new one is complete. Otherwise writes nothing and returns false, or throws
    // EConvertError when not silent. Errors of the file system throw EConvertError.
    bool Save(bool silent);

    bool Loaded() const { return FLoaded; }

    std::string ProjName = "ProjName"; // the "project" attribute
    std::string FileName;              // program folder + "ConfigSet.xml"; subclasses set theirs

protected:
    // Runs after a successful Load.
    virtual void AfterLoad() {}

private:
    bool FLoaded = false;
};

} // namespace loopconv
