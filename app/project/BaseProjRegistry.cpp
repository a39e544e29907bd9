/*
 * Keeps two maps in one function-local static: name to factory, used to create list items from XML
 * element names, and type to name, used when saving them. RegisterProjClass fills both maps in one
 * call.
 */
#include "project/BaseProjRegistry.h"

#include "project/BaseProjObj.h"

#include <map>
#include <typeindex>

namespace loopconv {

namespace {

struct TProjClassRegistry {
    std::map<std::string, TProjObjFactory> Factories;
    std::map<std::type_index, std::string> Names;
};

TProjClassRegistry& Registry() {
    // Built on first use, so registrations made during static initialisation find it constructed.
    static TProjClassRegistry registry;
    return registry;
}

} // namespace

void RegisterProjClass(const std::string& name, const std::type_info& type,
                       TProjObjFactory factory) {
    // Registering a name again replaces its factory. A different type registered earlier under
    // that name still maps to it in Names.
    Registry().Factories[name] = std::move(factory);
    Registry().Names[std::type_index(type)] = name;
}

std::unique_ptr<TProjObj> CreateProjObj(const std::string& name, TPersistent* owner) {
    const auto found = Registry().Factories.find(name);
    if (found == Registry().Factories.end())
        return nullptr;
    return found->second(owner);
}

std::string ProjClassName(const TProjObj& object) {
    // typeid of the polymorphic object gives its dynamic type, so an unregistered subclass gets an
    // empty name even when its base is registered.
    const auto found = Registry().Names.find(std::type_index(typeid(object)));
    return found == Registry().Names.end() ? std::string() : found->second;
}

} // namespace loopconv
