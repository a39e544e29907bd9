/*
 * Implements an owning list of TProjObj over a TNotifyList whose lnDeleted notifications free the
 * items. Add and Insert take ownership and make the list each item's owner. Assign and LoadFromXML
 * rebuild the items by class name through the registry, under a hold, so they end with one report
 * or only Modified. Every other mutator reports Changed up to the owner.
 */
#include "project/BaseProjObjList.h"

#include "loopconv/EngineError.h"
#include "project/BaseProjRegistry.h"

#include <stdexcept>

namespace loopconv {

TBaseObjList::TBaseObjList(TPersistent* owner) : TPersistent(owner) {
    // Routes notifications to the virtual ItemNotify; the lambda captures this, and the list that
    // holds it is a member of this object.
    FItems.OnNotify = [this](TProjObj* item, TListNotification action) {
        ItemNotify(item, action);
    };
}

TBaseObjList::~TBaseObjList() {
    // Clearing in the body, while this object is still whole, lets the lambda reach ItemNotify.
    // TNotifyList's own destructor would run only after this body.
    FItems.Clear(); // frees the items; the owner is being destroyed too, so nothing is reported
}

void TBaseObjList::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TBaseObjList*>(&source);
    if (!other)
        throw EConvertError("Cannot assign an object of another class to a list.");
    // Without this return, self-assignment would clear the source before copying it.
    if (other == this)
        return;
    {
        THoldChanges hold(*this, THoldChanges::hcAssigning);
        FItems.Clear();
        for (const TProjObj* item : other->FItems) {
            // A copy is made through the registered factory of the item's own class, with this
            // list as its owner.
            std::unique_ptr<TProjObj> copy = CreateProjObj(ProjClassName(*item), this);
            if (!copy)
                throw EConvertError("Cannot copy a list item of an unregistered class.");
            copy->Assign(*item);
            // Add calls the copy's Changed, which fires its copied OnChange; the report to this
            // list is held.
            Add(std::move(copy));
        }
    }
    Changed();
}

void TBaseObjList::SaveToXML(pugi::xml_node node) const {
    for (const TProjObj* item : FItems) {
        const std::string name = ProjClassName(*item);
        // An item of an unregistered class would produce an element that LoadFromXML cannot create
        // again, so it is refused.
        if (name.empty())
            throw EConvertError("Cannot save a list item of an unregistered class.");
        item->SaveToXML(node.append_child(name.c_str()));
    }
}

void TBaseObjList::LoadFromXML(pugi::xml_node node) {
    {
        THoldChanges hold(*this, THoldChanges::hcLoading);
        FItems.Clear();
        for (pugi::xml_node child : node.children()) {
            // Text, comments and other non-element children are ignored.
            if (child.type() != pugi::node_element)
                continue;
            std::unique_ptr<TProjObj> item = CreateProjObj(child.name(), this);
            // Items loaded before the unknown element stay in the list, and the guard releases the
            // hold as the exception leaves.
            if (!item)
                throw EConvertError("Unknown object class \"" + std::string(child.name()) + "\".");
            item->LoadFromXML(child);
            Add(std::move(item));
        }
    }
    Modified = true;
}

void TBaseObjList::Changed() {
    if (ChangesHeld())
        return;
    Modified = true;
    if (Owner())
        Owner()->Changed();
}

int TBaseObjList::Add(std::unique_ptr<TProjObj> item) {
    Insert(Count(), std::move(item));
    return Count() - 1;
}

void TBaseObjList::Insert(int index, std::unique_ptr<TProjObj> item) {
    if (!item)
        throw std::invalid_argument("TBaseObjList::Insert: no item");
    // The owner is set before the item goes in, so its Changed report reaches this list.
    item->SetOwner(this);
    // If Insert throws on a bad index, the unique_ptr still owns the item and frees it.
    FItems.Insert(index, item.get());
    // Ownership passes to the list only after a successful insert. The item's Changed sets its
    // Modified, then reaches this list and its owner.
    item.release()->Changed();
}

void TBaseObjList::Clear() {
    FItems.Clear();
    Changed();
}

void TBaseObjList::Delete(int index) {
    FItems.Delete(index);
    Changed();
}

void TBaseObjList::Move(int curIndex, int newIndex) {
    FItems.Move(curIndex, newIndex);
    Changed();
}

void TBaseObjList::Exchange(int index1, int index2) {
    FItems.Exchange(index1, index2);
    Changed();
}

void TBaseObjList::ItemNotify(TProjObj* item, TListNotification action) {
    // Extracted items are not freed; their caller owns them again.
    if (action == TListNotification::lnDeleted)
        delete item;
}

} // namespace loopconv
