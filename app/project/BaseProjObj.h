#pragma once

#include "project/BaseProjPersistent.h"
#include "project/BaseProjPropTable.h"
#include "project/BaseProjXmlText.h"

#include <functional>
#include <string>
#include <type_traits>

namespace loopconv {

// A persistent object described by its table of published properties: Assign, SaveToXML and
// LoadFromXML walk the table, so a subclass writes no copy, save or load code of its own.
// A nested object is a member constructed with the holder as its owner, so every change
// anywhere in the tree is reported upwards. Main thread only.
class TProjObj : public TPersistent {
public:
    using TNotifyEvent = std::function<void(TProjObj& sender)>;

    // The owner is a TProjObj or a TBaseObjList; it is told about changes and not owned.
    explicit TProjObj(TPersistent* owner = nullptr);

    // A subclass returns a table that starts with its base class's, for example
    // `static const TPropTable table{TBase::Props(), {...}};`. TProjObj publishes nothing.
    virtual const TPropTable& Props() const;

    // Source must be of the same class. Copies its OnChange handler and every property but
    // 64-bit integers (nested objects deeply, in place), then reports one change.
    void Assign(const TPersistent& source) override;
    // One child element per property, named like it, in table order.
    void SaveToXML(pugi::xml_node node) const override;
    // Elements that name no property are skipped; properties without one keep their value.
    // Nothing is reported while loading; afterwards Modified is set.
    void LoadFromXML(pugi::xml_node node) override;
    virtual void SetPropFromText(const std::string& name, const std::string& text, TPropKind kind);
    void Changed() override;
    // Removes the object from its owning TBaseObjList, which frees it: the object is gone
    // when this returns. Does nothing when the owner is no list.
    virtual void Delete();

    TNotifyEvent OnChange;

protected:
    // For property setters: assigns and reports only when the value differs.
    template <class V> void SetProp(V& field, const std::type_identity_t<V>& value) {
        if (field == value)
            return;
        field = value;
        Changed();
    }
    void SetProp(double& field, double value);
};

} // namespace loopconv
