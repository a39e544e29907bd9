/*
 * Builds a table by copying its base table's entries and appending its own, so Find returns the
 * first entry with a name: the base class's entry when a subclass reuses that name.
 */
#include "project/BaseProjPropTable.h"

namespace loopconv {

TPropTable::TPropTable(const TPropTable& base, std::initializer_list<TPropInfo> own)
    : FProps(base.FProps) {
    FProps.insert(FProps.end(), own);
}

const TPropInfo* TPropTable::Find(const std::string& name) const {
    for (const TPropInfo& prop : FProps)
        if (prop.Name == name)
            return &prop;
    return nullptr;
}

} // namespace loopconv
