#pragma once
#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

// Component types by the names templates use. Each subsystem has one registration function of
// `registry.Add<Zombie>("Zombie")` lines; the world owns one registry.
class ComponentRegistry {
public:
    template <typename T>
    void Add(const std::string& name) {
        AddFactory(name, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); });
    }
    // Null when no type has that name.
    std::unique_ptr<Component> Create(const std::string& name) const;
    bool Has(const std::string& name) const { return _byName.count(name) != 0; }
    // The registered name of a component's dynamic type; a stable placeholder for unregistered ones.
    const std::string& NameOf(const Component& c) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> make;
    };
    void AddFactory(const std::string& name, std::type_index type, std::function<std::unique_ptr<Component>()> make);

    std::map<std::string, std::shared_ptr<Entry>> _byName;
    std::unordered_map<std::type_index, std::shared_ptr<Entry>> _byType;
};

// Engine components (colliders, renderers, widgets) register here.
void RegisterEngine(ComponentRegistry& registry);

}  // namespace engine
