/*
 * Keeps one shared entry per component name, reached through two maps: by name to build a
 * component, by dynamic type to get its name back. AddFactory fills both maps together, and
 * nothing here removes an entry.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Log.h"

#include <cxxabi.h>

namespace engine {

void ComponentRegistry::AddFactory(const std::string& name, std::type_index type,
                                   std::function<std::unique_ptr<Component>()> make) {
    if (_byName.count(name)) {
        Log::Warn("component type '{}' registered twice; keeping the first", name);
        return;
    }
    auto e = std::make_shared<Entry>(Entry{name, std::move(make)});
    _byName[name] = e;
    // A type added under two names can be created by either, but NameOf then gives the later one,
    // since this overwrites the type's slot.
    _byType[type] = e;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = _byName.find(name);
    if (it == _byName.end()) return nullptr;
    return it->second->make();
}

const std::string& ComponentRegistry::NameOf(const Component& c) const {
    auto it = _byType.find(std::type_index(typeid(c)));
    if (it != _byType.end()) return it->second->name;
    // Unregistered types (test components made in code) still get a readable name.
    static thread_local std::unordered_map<std::type_index, std::string> unnamed;
    // Growing the map never moves a stored string, so GameObject::Attach can keep the address of
    // the result while this thread lives.
    auto [u, added] = unnamed.try_emplace(std::type_index(typeid(c)));
    if (added) {
        int status = 0;
        char* d = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
        u->second = status == 0 && d ? d : typeid(c).name();
        std::free(d);
        if (auto p = u->second.rfind("::"); p != std::string::npos) u->second = u->second.substr(p + 2);
    }
    return u->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : _byName) out.push_back(n);
    return out;
}

}  // namespace engine
