/*
 * Keeps raw pointers in a vector and reports every insertion, extraction and deletion through the
 * virtual Notify to OnNotify, so an owner can free items on lnDeleted. Each index is
 * bounds-checked and throws std::out_of_range. Move and Exchange only reorder items and report
 * nothing.
 */
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace loopconv {

enum class TListNotification { lnAdded, lnExtracted, lnDeleted };

// A list of pointers that tells OnNotify about every item that enters or leaves it. It owns
// nothing itself: an owner frees items on lnDeleted.
template <class T> class TNotifyList {
public:
    using TNotifyEvent = std::function<void(T* item, TListNotification action)>;

    TNotifyList() = default;
    // The destructor deletes the remaining items from the back, one lnDeleted each. Because it
    // runs in the base destructor, a subclass's Notify override is no longer called here.
    virtual ~TNotifyList() { Clear(); }
    TNotifyList(const TNotifyList&) = delete;
    TNotifyList& operator=(const TNotifyList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    T* Items(int index) const { return FItems[CheckIndex(index)]; }
    int IndexOf(const T* item) const {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i] == item)
                return static_cast<int>(i);
        return -1;
    }

    int Add(T* item) {
        Insert(Count(), item);
        // Inserting at Count() always places the item last, so the new index is the old count.
        return Count() - 1;
    }
    void Insert(int index, T* item) {
        // index == Count() is accepted here, unlike CheckIndex, because it appends.
        if (index < 0 || index > Count())
            throw std::out_of_range(IndexError(index));
        FItems.insert(FItems.begin() + index, item);
        Notify(item, TListNotification::lnAdded);
    }
    void Delete(int index) {
        // Items checks the index before the erase, so a bad index throws with the list unchanged.
        T* item = Items(index);
        FItems.erase(FItems.begin() + index);
        Notify(item, TListNotification::lnDeleted);
    }
    // Takes the item out without lnDeleted: the caller owns it again. nullptr when absent.
    T* Extract(T* item) {
        const int index = IndexOf(item);
        if (index < 0)
            return nullptr;
        FItems.erase(FItems.begin() + index);
        // lnExtracted tells the owner that the item left the list but must not be freed.
        Notify(item, TListNotification::lnExtracted);
        return item;
    }
    void Clear() {
        while (!FItems.empty())
            Delete(Count() - 1);
    }
    void Move(int curIndex, int newIndex) {
        T* item = Items(curIndex);
        // newIndex is checked against the count before the erase, so the range is 0..Count()-1.
        // With 3 items, Move(0, 2) puts the first item last.
        CheckIndex(newIndex);
        FItems.erase(FItems.begin() + curIndex);
        FItems.insert(FItems.begin() + newIndex, item);
    }
    void Exchange(int index1, int index2) {
        std::swap(FItems[CheckIndex(index1)], FItems[CheckIndex(index2)]);
    }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    TNotifyEvent OnNotify;

protected:
    virtual void Notify(T* item, TListNotification action) {
        // A null pointer can be stored, but it is never reported.
        if (item && OnNotify)
            OnNotify(item, action);
    }

private:
    size_t CheckIndex(int index) const {
        if (index < 0 || index >= Count())
            throw std::out_of_range(IndexError(index));
        return static_cast<size_t>(index);
    }
    static std::string IndexError(int index) {
        return "List index out of bounds (" + std::to_string(index) + ")";
    }

    std::vector<T*> FItems;
};

} // namespace loopconv
