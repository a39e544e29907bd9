/*
 * Implements TProjObj by walking its property table. Assign copies, SaveToXML writes and
 * LoadFromXML reads one entry per property, recursing into nested objects. Changed passes reports
 * up the owner chain. THoldChanges silences reports during Assign and loading, so Assign ends with
 * one report and loading only sets Modified.
 */
#include "project/BaseProjObj.h"

#include "loopconv/EngineError.h"
#include "project/BaseProjObjList.h"

#include <typeinfo>

namespace loopconv {

TProjObj::TProjObj(TPersistent* owner) : TPersistent(owner) {}

const TPropTable& TProjObj::Props() const {
    // The table is empty; subclass tables start from it.
    static const TPropTable table;
    return table;
}

void TProjObj::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TProjObj*>(&source);
    // The typeid check needs the exact same dynamic class, so an object of a subclass cannot be
    // assigned to an object of its base.
    if (!other || typeid(*other) != typeid(*this))
        throw EConvertError("Cannot assign an object of another class.");
    // OnChange is copied first, so the single Changed at the end goes to the source's handler.
    OnChange = other->OnChange;
    {
        THoldChanges hold(*this, THoldChanges::hcAssigning);
        for (const TPropInfo& prop : Props()) {
            // A nested object's own closing Changed reaches this object while the hold is on, so
            // it is swallowed here.
            if (prop.Kind == TPropKind::Object)
                prop.Nested(*this).Assign(prop.ConstNested(*other));
            else if (prop.Copy)
                prop.Copy(*this, *other);
        }
    }
    // The report comes after the hold's scope ends, because Changed would return early while it is
    // held.
    Changed();
}

void TProjObj::SaveToXML(pugi::xml_node node) const {
    for (const TPropInfo& prop : Props()) {
        pugi::xml_node child = node.append_child(prop.Name.c_str());
        if (prop.Kind == TPropKind::Object)
            prop.ConstNested(*this).SaveToXML(child);
        else
            child.text().set(prop.GetText(*this).c_str());
    }
}

void TProjObj::LoadFromXML(pugi::xml_node node) {
    {
        THoldChanges hold(*this, THoldChanges::hcLoading);
        for (pugi::xml_node child : node.children()) {
            const TPropInfo* prop = Props().Find(child.name());
            // Elements naming no property are skipped, so a file with extra elements still loads.
            if (!prop)
                continue;
            if (prop->Kind == TPropKind::Object)
                prop->Nested(*this).LoadFromXML(child);
            else
                SetPropFromText(prop->Name, child.text().get(), prop->Kind);
        }
    }
    // Modified is set even when no element matched a property.
    Modified = true;
}

void TProjObj::SetPropFromText(const std::string& name, const std::string& text, TPropKind kind) {
    const TPropInfo* prop = Props().Find(name);
    // A mismatched kind, or an entry without SetText (an object kind), writes nothing.
    if (prop && prop->Kind == kind && prop->SetText)
        prop->SetText(*this, text);
}

void TProjObj::Changed() {
    if (ChangesHeld())
        return;
    Modified = true;
    if (OnChange)
        OnChange(*this);
    // Each level sets its Modified and passes the report on until the root, or stops at an owner
    // whose changes are held.
    if (Owner())
        Owner()->Changed();
}

void TProjObj::Delete() {
    auto* list = dynamic_cast<TBaseObjList*>(Owner());
    if (!list)
        return;
    const int index = list->IndexOf(this);
    // list->Delete frees this object, so no member may be touched after the call.
    if (index >= 0)
        list->Delete(index);
}

void TProjObj::SetProp(double& field, double value) {
    // Uses SameFloat rather than ==, so a value it judges the same leaves Modified untouched.
    if (SameFloat(field, value))
        return;
    field = value;
    Changed();
}

} // namespace loopconv
