#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace loopconv {

class TPersistent;
class TProjObj;

// The persistent classes that lists can create by name: the name is the XML element name of
// an item. Register a class once before a list holding it is loaded, saved or copied;
// registering a name again replaces its entry. Main thread only.
using TProjObjFactory = std::function<std::unique_ptr<TProjObj>(TPersistent* owner)>;

void RegisterProjClass(const std::string& name, const std::type_info& type,
                       TProjObjFactory factory);

template <class T> void RegisterProjClass(const std::string& name) {
    RegisterProjClass(name, typeid(T),
                      [](TPersistent* owner) { return std::make_unique<T>(owner); });
}

// nullptr when no class is registered under the name.
std::unique_ptr<TProjObj> CreateProjObj(const std::string& name, TPersistent* owner);
// The name the object's class is registered under; empty when it is not registered.
std::string ProjClassName(const TProjObj& object);

} // namespace loopconv
