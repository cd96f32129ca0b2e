/*
 * Loads templates and a scene from the test content directory into a World and compares the
 * resulting objects with expected values, error texts and wake order. The World's registry turns
 * component names into the classes below, so the content root and the registrations have to be in
 * place before a load. Loading fills a component through the names its Fields method hands to the
 * visitor, and FieldsToJson reads it back by the same names. Wake calls are recorded in one global
 * list shared by the tests.
 */
#include "engine/core/Template.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// Global because the loader creates the components and no test can hand them a recorder. Entries
// stand in the order of waking.
std::vector<std::string> gWakes;

// Wake records the tag as it is at that moment, so an entry such as "Marker:hud" also proves that
// fields are filled before Wake runs. A Marker without a tag leaves a bare "Marker:".
class Marker : public Component {
public:
    std::string tag;
    Ref<Marker> peer;
    void Wake() override { gWakes.push_back("Marker:" + tag); }
    void Fields(FieldVisitor& v) override {
        v("tag", tag);
        v("peer", peer);
    }
};

class Manager : public Component {
public:
    void Wake() override { gWakes.push_back("Manager"); }
};

enum class Kind { Light, Heavy };
// Indexed by the value of Kind, so the order has to follow the enumerators: "Heavy" at index 1
// loads as Kind::Heavy.
const char* const kKindNames[] = {"Light", "Heavy"};

// A plain struct, not a component. Its own Fields method lets the visitor descend into list
// elements, which is how an error can name a path like items[0].extra.
struct Item {
    int id = 0;
    float weight = 1;
    void Fields(FieldVisitor& v) {
        v("id", id);
        v("weight", weight);
    }
};

// Holds a sample of each sort of value the tests load: numbers, text, vectors, colours,
// references, a template path, an enum and lists. The name passed to the visitor is the key in the
// JSON, so renaming one here breaks the content files.
class Holder : public Component {
public:
    int count = 0;
    float speed = 0;
    std::string label;
    Vec2 offset;
    Rgba tint;
    Ref<GameObject> target;
    Ref<GameObject> self;
    Ref<Marker> marker;
    TemplateRef spawn;
    Kind kind = Kind::Light;
    std::vector<Item> items;
    std::vector<int> ids;
    void Fields(FieldVisitor& v) override {
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("offset", offset);
        v("tint", tint);
        v("target", target);
        v("self", self);
        v("marker", marker);
        v("spawn", spawn);
        v.NamedEnum("kind", kind, kKindNames);
        v("items", items);
        v("ids", ids);
    }
};

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a new fixture and with it a new World, but the global list outlives both
        // and would carry over wakes from the test before.
        gWakes.clear();
        world.SetContentRoot(testsupport::TestContentDir());
        world.registry().Add<Holder>("Holder");
        world.registry().Add<Marker>("Marker");
        world.registry().Add<Manager>("Manager");
    }
    World world;
};

TEST_F(TemplateTest, BuildsTreeFieldsReferencesAndNestedTemplates) {
    std::vector<std::string> errors;
    GameObject* root = Templates::Instantiate(world, "Tests/Holder", nullptr, &errors);
    // front() on an empty vector is undefined, so the message checks for that first.
    ASSERT_NE(root, nullptr) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(root->name(), "Holder(Clone)");
    EXPECT_EQ(Templates::CleanName(root->name()), "Holder");

    auto* h = root->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 3);
    EXPECT_FLOAT_EQ(h->speed, 1.5f);
    EXPECT_EQ(h->label, "hi");
    EXPECT_EQ(h->offset, (Vec2{1, 2}));
    EXPECT_FLOAT_EQ(h->tint.r, 1.0f);
    // An alpha byte of 128 out of 255 is about 0.502, which has no exact float, hence the
    // tolerance.
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
    // References arrive bound to the objects of this new tree: a path leads to a descendant, and
    // self leads back to the root.
    EXPECT_EQ(h->target.Get(), root->Find("Arm/Hand"));
    EXPECT_EQ(h->self.Get(), root);
    EXPECT_EQ(h->marker.Get(), root->Find("Arm/Hand")->GetComponent<Marker>());
    EXPECT_EQ(h->spawn.path, "Tests/Leaf");
    EXPECT_EQ(h->kind, Kind::Heavy);
    ASSERT_EQ(h->items.size(), 2u);
    EXPECT_EQ(h->items[1].id, 8);
    EXPECT_FLOAT_EQ(h->items[1].weight, 1.0f);  // absent member keeps its default
    EXPECT_EQ(h->ids, (std::vector<int>{1, 2, 3}));

    // The nested instance keeps its own name override, transform, inactive flag and overrides.
    GameObject* nested = root->Find("Nested");
    ASSERT_NE(nested, nullptr);
    EXPECT_FALSE(nested->activeSelf());
    EXPECT_EQ(nested->localPosition(), (Vec3{3, 0, 0}));
    auto* leaf = nested->GetComponent<Marker>();
    EXPECT_EQ(leaf->tag, "overridden");
    EXPECT_EQ(leaf->peer.Get(), nested->Find("Sub")->GetComponent<Marker>());  // relative to its own root
    EXPECT_EQ(root->Find("Arm/Hand")->position(), (Vec3{0.5f, 1, 0}));

    // Only the active part woke.
    EXPECT_EQ(gWakes, (std::vector<std::string>{"Marker:"}));
    // Activation wakes the Marker on the nested root and the one on Sub, which takes the list from
    // 1 entry to 3.
    nested->SetActive(true);
    EXPECT_EQ(gWakes.size(), 3u);
}

// Loading is all or nothing, yet it does not stop at the first mistake: one call collects them
// all, each with object, component in brackets, field and list index. The result is then null and
// the World has no new root.
TEST_F(TemplateTest, EveryErrorIsReportedWithFileAndFieldPathAndNothingIsBuilt) {
    std::vector<std::string> errors;
    size_t roots = world.rootCount();
    EXPECT_EQ(Templates::Instantiate(world, "Tests/Broken", nullptr, &errors), nullptr);
    EXPECT_EQ(world.rootCount(), roots);
    // Searches for part of a message in the whole list, so the tests do not depend on the order of
    // the errors.
    auto has = [&](const std::string& needle) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(needle) != std::string::npos; });
    };
    EXPECT_TRUE(has("Tests/Broken.json: Broken[Holder].count: expected a whole number, got a string"));
    EXPECT_TRUE(has("Broken[Holder].speeed: unknown field"));
    EXPECT_TRUE(has("Broken[Holder].items[0].extra: unknown field"));
    EXPECT_TRUE(has("Broken[Holder].target: no object at \"Nope\""));
    EXPECT_TRUE(has("unknown component type \"NoSuchThing\""));
    EXPECT_TRUE(has("Tests/Missing"));
    EXPECT_EQ(gWakes.size(), 0u);
    world.Frame(0.016f);  // the discarded tree left nothing behind in the frame lists
}

TEST_F(TemplateTest, CyclesAndBadJsonAreErrorsNotCrashes) {
    std::vector<std::string> errors;
    EXPECT_EQ(Templates::Instantiate(world, "Tests/Loop", nullptr, &errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("contains itself"), std::string::npos);
    // Emptied between loads so that front() can only come from the load just made.
    errors.clear();
    EXPECT_EQ(Templates::Instantiate(world, "Tests/BadJson", nullptr, &errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("not valid JSON"), std::string::npos);
    errors.clear();
    EXPECT_EQ(Templates::Instantiate(world, "../etc/passwd", nullptr, &errors), nullptr);
    ASSERT_FALSE(errors.empty());
}

// The peer of Hud lies under a different root, so scene paths are looked up from the top of the
// World and not within one tree.
TEST_F(TemplateTest, SceneWakesManagersFirstAndBindsPathsAcrossRoots) {
    std::vector<std::string> errors;
    ASSERT_TRUE(Templates::LoadScene(world, "Tests/Scene", errors)) << errors.front();
    // The manager wakes first although it comes last in the file.
    EXPECT_EQ(gWakes, (std::vector<std::string>{"Manager", "Marker:hud", "Marker:main"}));
    auto* hud = world.Find("Hud")->GetComponent<Marker>();
    EXPECT_EQ(hud->peer.Get(), world.Find("Managers/Main")->GetComponent<Marker>());
    EXPECT_EQ(world.Find("Hud")->name(), "Hud");  // scene objects are not clones
}

// A reference prints as a path that starts at the root's current name, "(Clone)" included, and an
// enum prints as its name, not its number. The searches rely on output without spaces after the
// colons.
TEST_F(TemplateTest, FieldsToJsonPrintsAuthoredValues) {
    GameObject* root = Templates::Instantiate(world, "Tests/Holder", nullptr);
    ASSERT_NE(root, nullptr);
    const std::string text = Templates::FieldsToJson(*root->GetComponent<Holder>());
    EXPECT_NE(text.find("\"count\":3"), std::string::npos);
    EXPECT_NE(text.find("\"kind\":\"Heavy\""), std::string::npos);
    EXPECT_NE(text.find("\"target\":\"Holder(Clone)/Arm/Hand\""), std::string::npos);
}

}  // namespace
