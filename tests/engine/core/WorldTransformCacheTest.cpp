// The world-space values objects keep between reads, checked against the same tree built afresh
// (never read before) after every kind of change to an object or to one of its parents.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;

namespace {

// Plain pointers into the World given to Build, usable no longer than that World lives.
struct Chain {
    GameObject* root;
    GameObject* mid;
    GameObject* leaf;
    GameObject* other;  // a second parent to move things under
};

// Gives the same numbers on each call, so two trees can be compared value by value. The mirrored
// root, the turned mid and the uneven leaf scale make the order of scaling, turning and moving
// matter, so a wrong combination shows. No world-space value is read here, which leaves the new
// tree without kept ones.
Chain Build(World& world) {
    Chain c;
    c.root = world.CreateObject("Root");
    c.root->SetLocalPosition({3, -1, 2});
    c.root->SetLocalScale({-1, 2, 1});
    c.mid = world.CreateObject("Mid", c.root);
    c.mid->SetLocalPosition({0.5f, 0.25f, -1});
    c.mid->SetLocalEulerAngles({0, 0, 30});
    c.leaf = world.CreateObject("Leaf", c.mid);
    c.leaf->SetLocalPosition({1.5f, -2, 0.5f});
    c.leaf->SetLocalScale({0.5f, 3, 2});
    c.other = world.CreateObject("Other");
    c.other->SetLocalPosition({-7, 4, 0});
    c.other->SetLocalEulerAngles({0, 0, -90});
    return c;
}

// Everything the leaf reports in world space.
void ExpectSameWorld(const GameObject& cached, const GameObject& fresh, const std::string& what) {
    // No component is zero, so an error in scale, rotation or offset on any axis reaches the
    // result. The comparisons are exact: a kept value has to equal the newly computed one to the
    // last bit.
    const Vec3 probe{0.75f, -1.25f, 2};
    EXPECT_EQ(cached.position(), fresh.position()) << what;
    EXPECT_EQ(cached.lossyScale(), fresh.lossyScale()) << what;
    EXPECT_EQ(cached.worldRotationZ(), fresh.worldRotationZ()) << what;
    EXPECT_EQ(cached.TransformPoint(probe), fresh.TransformPoint(probe)) << what;
    EXPECT_EQ(cached.InverseTransformPoint(probe), fresh.InverseTransformPoint(probe)) << what;
}

// Each case runs the same change on a tree that was read before and on one that was not, then
// compares both. A change may use only the Chain it is given, or the two trees would drift apart.
TEST(WorldTransformCacheTest, ReadsAfterAnyChangeAboveOrAtTheObjectMatchATreeNeverRead) {
    struct Case {
        const char* what;
        std::function<void(const Chain&)> change;
    };
    const Case cases[] = {
        {"root moved",
         [](const Chain& c) {
             c.root->SetLocalPosition({-2, 5, 1});
         }},
        {"root scaled",
         [](const Chain& c) {
             c.root->SetLocalScale({1, -0.5f, 3});
         }},
        {"root turned",
         [](const Chain& c) {
             c.root->SetLocalEulerAngles({0, 0, 45});
         }},
        {"mid given a whole transform",
         [](const Chain& c) {
             Transform t;
             t.localPosition = {4, 4, 4};
             t.localScale = {2, 2, 2};
             c.mid->SetLocalTransform(t);
         }},
        {"mid placed in world space",
         [](const Chain& c) {
             // A world position has to be turned into a local one through the root, so this case
             // depends on the parent's values as well as changing mid's own.
             c.mid->SetPosition({10, 11, 12});
         }},
        {"leaf moved",
         [](const Chain& c) {
             c.leaf->SetLocalPosition({0, 0, 0});
         }},
        {"leaf re-parented", [](const Chain& c) { c.leaf->SetParent(c.other); }},
        {"leaf re-parented keeping its place", [](const Chain& c) { c.leaf->SetParent(c.other, true); }},
        {"mid re-parented", [](const Chain& c) { c.mid->SetParent(c.other); }},
        {"mid made a root", [](const Chain& c) { c.mid->SetParent(nullptr); }},
        {"new parent moved after the move",
         [](const Chain& c) {
             c.leaf->SetParent(c.other);
             // This read makes the leaf keep a value worked out under the new parent's old place.
             // Without it the leaf would still be out of date from the re-parenting, and the move
             // that follows would test nothing.
             c.leaf->position();
             c.other->SetLocalPosition({1, 1, 1});
         }},
        {"moved twice between reads",
         [](const Chain& c) {
             c.root->SetLocalPosition({1, 2, 3});
             c.mid->SetLocalScale({3, 3, 3});
             // Comes when the objects below are already out of date from the first move. The last
             // position has to win, even if marking stops early at such objects.
             c.root->SetLocalPosition({-1, -2, -3});
         }},
    };
    for (const Case& k : cases) {
        // A new World for each case, so that changes do not add up from one to the next.
        World world;
        Chain cached = Build(world);
        // Every level read first, so each holds a value that the change has to put out of date.
        for (GameObject* o : {cached.root, cached.mid, cached.leaf, cached.other})
            o->position(), o->lossyScale();
        // Read too, so that anything kept for transforming points is also there to go out of date.
        cached.leaf->TransformPoint({});
        k.change(cached);
        Chain fresh = Build(world);
        k.change(fresh);
        ExpectSameWorld(*cached.leaf, *fresh.leaf, k.what);
        // The mid is compared as well, since several cases change it directly and the others must
        // leave it right.
        ExpectSameWorld(*cached.mid, *fresh.mid, k.what);
    }
}

TEST(WorldTransformCacheTest, AnObjectBuiltUnderAMovedParentAndReadAtOnceIsWhereItShouldBe) {
    World world;
    GameObject* parent = world.CreateObject("Parent");
    // Makes the parent keep the origin as its place, a value the child must not pick up after the
    // move below.
    parent->position();
    parent->SetLocalPosition({2, 0, 0});
    GameObject* child = world.CreateObject("Child", parent);
    child->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(child->position(), (Vec3{3, 0, 0}));
    parent->SetLocalScale({-1, 1, 1});
    // The child's offset is mirrored around the parent: 2 + (-1 * 1) = 1.
    EXPECT_EQ(child->position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(child->lossyScale(), (Vec3{-1, 1, 1}));
}

}  // namespace
