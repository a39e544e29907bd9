#pragma once

#include "project/BaseProjNotifyList.h"
#include "project/BaseProjObj.h"

#include <memory>

namespace loopconv {

// An owned list of persistent objects. Every item that leaves the list as deleted (Delete,
// Clear, Assign, LoadFromXML, destruction) is freed. Items are saved as elements named after
// their registered class (BaseProjRegistry.h). Main thread only.
class TBaseObjList : public TPersistent {
public:
    // The owner is the TProjObj that holds the list, or none.
    explicit TBaseObjList(TPersistent* owner = nullptr);
    ~TBaseObjList() override;

    // Replaces the items by copies of source's, each of its item's class; reports one change.
    void Assign(const TPersistent& source) override;
    void SaveToXML(pugi::xml_node node) const override;
    // Replaces the items by those of node's elements; throws EConvertError for an element that
    // names no registered class.
    void LoadFromXML(pugi::xml_node node) override;
    void Changed() override;

    // Add and Insert make the list the item's owner and report through the item's Changed.
    virtual int Add(std::unique_ptr<TProjObj> item);
    virtual void Insert(int index, std::unique_ptr<TProjObj> item);
    virtual void Clear();
    virtual void Delete(int index);
    virtual void Move(int curIndex, int newIndex);
    virtual void Exchange(int index1, int index2);

    TProjObj* Items(int index) const { return FItems.Items(index); }
    int Count() const { return FItems.Count(); }
    int IndexOf(const TProjObj* item) const { return FItems.IndexOf(item); }

protected:
    virtual void ItemNotify(TProjObj* item, TListNotification action);

private:
    TNotifyList<TProjObj> FItems;
};

} // namespace loopconv
