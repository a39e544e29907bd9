#pragma once

#include <pugixml.hpp>

namespace loopconv {

// Common base of persistent objects and their lists: the owner that hears about changes, the
// Modified flag, and the states that hold change reports back. Main thread only.
class TPersistent {
public:
    explicit TPersistent(TPersistent* owner) : FOwner(owner) {}
    virtual ~TPersistent() = default;
    // Owners and nested objects point at each other: copy with Assign, never by value.
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;

    virtual void Assign(const TPersistent& source) = 0;
    virtual void SaveToXML(pugi::xml_node node) const = 0;
    virtual void LoadFromXML(pugi::xml_node node) = 0;
    virtual void Changed() = 0;

    TPersistent* Owner() const { return FOwner; }
    void SetOwner(TPersistent* owner) { FOwner = owner; }
    bool Loading() const { return FLoading; }

    // Set by Changed and by loading; only the object's users clear it.
    bool Modified = false;

protected:
    // Changed does nothing while loading, and while Assign copies (which reports once at the end).
    bool ChangesHeld() const { return FLoading || FAssigning; }

    // Holds change reports back for its lifetime; an exception cannot leave them switched off.
    class THoldChanges {
    public:
        enum TReason { hcLoading, hcAssigning };
        THoldChanges(TPersistent& object, TReason reason)
            : FFlag(reason == hcLoading ? object.FLoading : object.FAssigning) {
            FFlag = true;
        }
        ~THoldChanges() { FFlag = false; }
        THoldChanges(const THoldChanges&) = delete;
        THoldChanges& operator=(const THoldChanges&) = delete;

    private:
        bool& FFlag;
    };

private:
    TPersistent* FOwner;
    bool FLoading = false;
    bool FAssigning = false;
};

} // namespace loopconv
