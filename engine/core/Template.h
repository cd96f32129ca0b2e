#pragma once
#include "engine/core/FieldVisitor.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;
class World;

// Templates are JSON files under the content root describing an object tree (see docs/content.md):
//
//   { "name": "Walker", "layer": "Enemy", "position": [0, 0, 0],
//     "components": [ { "type": "Zombie", "_hp": 12, "_target": "Body/Head" } ],
//     "children": [ { "name": "Body", ... }, { "template": "Effects/Blood", "name": "Blood" } ] }
//
// Object references are paths relative to the template's root ("." is the root itself); template
// references are content paths. Loading checks everything and reports every error it finds, each
// naming the file and the field path; a template with errors builds nothing.
namespace Templates {

// Builds the template under `parent` (null: a root) and wakes it if it ends up active. The new root is
// named after the template with the "(Clone)" ending. Null on error; the errors are logged as one
// message and, when asked, returned one per line.
GameObject* Instantiate(World& world, std::string_view path, GameObject* parent,
                        std::vector<std::string>* errors = nullptr);
inline GameObject* Instantiate(World& world, const TemplateRef& ref, GameObject* parent,
                               std::vector<std::string>* errors = nullptr) {
    return Instantiate(world, ref.path, parent, errors);
}

// Loads a scene file: { "wakeOrder": ["Game", ...], "objects": [ ...root objects... ] }. The types in
// the wake order wake first, in that order. False (and nothing built) when the scene has errors.
bool LoadScene(World& world, std::string_view path, std::vector<std::string>& errors);

// Builds and discards the scene without waking anything, returning every error.
bool CheckScene(World& world, std::string_view path, std::vector<std::string>& errors);

// Builds and discards the template, returning every error (content checks, tests).
bool Check(World& world, std::string_view path, std::vector<std::string>& errors);

// Every template below the content root (scenes included), checked; the errors of all of them.
bool CheckAll(World& world, std::vector<std::string>& errors, int* checkedCount = nullptr);

// Content that is not a template (animator controllers, clips, strings...) is checked by the module
// that reads it: it adds a checker, and CheckAll runs every checker after the templates.
using ContentChecker = std::function<void(World& world, std::vector<std::string>& errors)>;
void AddContentChecker(ContentChecker checker);
std::vector<ContentChecker>& ContentCheckers();

// A component's authored fields as compact JSON text (object references as paths from the root).
std::string FieldsToJson(Component& component);

// Strips the "(Clone)"-style bracketed ending from an instantiated object's name.
std::string CleanName(std::string_view name);

void ClearCache();

}  // namespace Templates
}  // namespace engine
