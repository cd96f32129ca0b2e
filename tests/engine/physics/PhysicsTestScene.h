/*
 * Gives physics tests a fresh world and short ways to fill it and read query results. Box and
 * Circle both build on Object, which creates, places and layers a game object, and then add their
 * collider and its dimensions. The Names overloads turn colliders or ray hits into object names,
 * so that a test can compare a query with a plain list of strings.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physicstest {

// A world with helpers to drop boxes and circles on named layers.
class PhysicsScene : public ::testing::Test {
protected:
    engine::World world;
    // Bound from world, so it has to stay declared below it: members are initialised in
    // declaration order.
    engine::Physics& physics = world.Service<engine::Physics>();

    engine::BoxCollider* Box(const std::string& name, engine::Vec3 position, engine::Vec3 size,
                             const char* layer = "Default", engine::GameObject* parent = nullptr) {
        engine::GameObject* o = Object(name, position, layer, parent);
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->size = size;
        return c;
    }
    engine::CircleCollider* Circle(const std::string& name, engine::Vec3 position, float radius,
                                   const char* layer = "Default", engine::GameObject* parent = nullptr) {
        engine::GameObject* o = Object(name, position, layer, parent);
        auto* c = o->AddComponent<engine::CircleCollider>();
        c->radius = radius;
        return c;
    }
    // The position is local: under a parent at x 5, a position of x 2 puts the object 2 from the
    // parent, not from the origin.
    engine::GameObject* Object(const std::string& name, engine::Vec3 position, const char* layer,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world.CreateObject(name, parent);
        o->SetLocalPosition(position);
        o->SetLayer(engine::LayerFromName(layer));
        return o;
    }

    // Keeps the order and repeats of the query, so an object found through two colliders is named
    // twice.
    static std::vector<std::string> Names(const std::vector<engine::Collider*>& found) {
        std::vector<std::string> names;
        for (auto* c : found) names.push_back(c->gameObject()->name());
        return names;
    }
    static std::vector<std::string> Names(const std::vector<engine::RaycastHit>& hits) {
        std::vector<std::string> names;
        for (auto& h : hits) names.push_back(h.gameObject->name());
        return names;
    }
};

}  // namespace physicstest
