// The active-in-hierarchy state objects keep, and the per-pass lists the frame walks, checked
// against what a walk up the parents and a walk of every component in creation order would give,
// while hooks enable, disable, re-parent and destroy things.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// What activeInHierarchy means, computed the slow way.
bool WalkedActive(const GameObject& o, const World& world) {
    const GameObject* top = &o;
    for (; top; top = top->parent())
        if (!top->activeSelf()) return false;
    for (top = &o; top->parent(); top = top->parent()) {
    }
    for (size_t i = 0; i < world.rootCount(); ++i)
        if (world.root(i) == top) return true;
    return false;  // a tree that is not in the scene
}

// Every object of the scene (and of `extra`, a tree held outside it) agrees with the walk.
void ExpectConsistent(const World& world, const char* when, const GameObject* extra = nullptr) {
    std::function<void(const GameObject&)> check = [&](const GameObject& o) {
        EXPECT_EQ(o.activeInHierarchy(), WalkedActive(o, world)) << o.Path() << " " << when;
        for (size_t i = 0; i < o.childCount(); ++i) check(*o.child(i));
    };
    for (size_t i = 0; i < world.rootCount(); ++i) check(*world.root(i));
    if (extra) check(*extra);
}

// Runs an action from the hook it is given and checks the whole scene from inside every hook.
std::vector<std::string>* gLog = nullptr;

class Probe : public Component {
public:
    std::function<void()> onEnable, onDisable, onUpdate, onLateUpdate, onStart;

    void OnEnable() override { Run("OnEnable", onEnable); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void Start() override { Run("Start", onStart); }
    void Update() override { Run("Update", onUpdate); }
    void LateUpdate() override { Run("LateUpdate", onLateUpdate); }
    void OnDestroy() override { Run("OnDestroy", none); }

private:
    std::function<void()> none;
    // Each action runs once, the first time its hook comes.
    void Run(const char* hook, std::function<void()>& action) {
        if (gLog) gLog->push_back(gameObject()->name() + "." + hook);
        ExpectConsistent(world(), hook);
        if (action) {
            auto a = std::exchange(action, nullptr);
            a();
            ExpectConsistent(world(), hook);
        }
    }
};

// A component with no per-frame pass of its own: the world leaves it out of them.
class Quiet : public Component {};

class ActiveStateTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    Probe* Add(GameObject* o) { return o->AddComponent<Probe>(); }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    World world;
    std::vector<std::string> log;
};

using V = std::vector<std::string>;

TEST_F(ActiveStateTest, HooksSeeTheCachedStateAgreeWithTheParentsThroughNestedChanges) {
    // Root/Panel/Row/Cell, a second root Other/Slot, and a tree kept out of the scene.
    GameObject* root = world.CreateObject("Root");
    GameObject* panel = world.CreateObject("Panel", root);
    GameObject* row = world.CreateObject("Row", panel);
    GameObject* cell = world.CreateObject("Cell", row);
    GameObject* other = world.CreateObject("Other");
    GameObject* slot = world.CreateObject("Slot", other);
    Probe* pp = Add(panel);
    Probe* pc = Add(cell);
    Probe* ps = Add(slot);
    ExpectConsistent(world, "built");
    Take();

    // Hiding the panel: the cell's OnDisable moves the row under the other root, which brings it
    // back to life inside the same call; the panel's own OnDisable then hides the other root.
    pc->onDisable = [&] { row->SetParent(slot); };
    pp->onDisable = [&] { other->SetActive(false); };
    panel->SetActive(false);
    EXPECT_EQ(Take(),
              (V{"Cell.OnDisable", "Cell.OnEnable", "Panel.OnDisable", "Cell.OnDisable", "Slot.OnDisable"}));
    EXPECT_FALSE(cell->activeInHierarchy());
    ExpectConsistent(world, "after hiding");

    // Showing the other root: the slot's OnEnable re-activates the panel and deactivates the cell.
    ps->onEnable = [&] {
        panel->SetActive(true);
        cell->SetActive(false);
    };
    other->SetActive(true);
    EXPECT_EQ(Take(), (V{"Slot.OnEnable", "Panel.OnEnable"}));
    EXPECT_TRUE(row->activeInHierarchy());
    EXPECT_FALSE(cell->activeInHierarchy());

    // Re-parenting under an inactive parent and back, and a cycle that is refused.
    cell->SetActive(true);
    Take();
    panel->SetActive(false);
    row->SetParent(panel);
    EXPECT_FALSE(cell->activeInHierarchy());
    EXPECT_EQ(Take(), (V{"Panel.OnDisable", "Cell.OnDisable"}));
    panel->SetParent(cell);  // cell is below panel: nothing happens
    EXPECT_EQ(panel->parent(), root);
    panel->SetActive(true);
    EXPECT_TRUE(cell->activeInHierarchy());
    ExpectConsistent(world, "after re-parenting");

    // Destroying inside an Update: the state goes at the end of the frame, with the hooks.
    pc->onUpdate = [&] { world.Destroy(panel); };
    world.Frame(1 / 60.f);
    EXPECT_TRUE(other->activeInHierarchy());
    EXPECT_EQ(root->childCount(), 0u);
    ExpectConsistent(world, "after destroying");
}

TEST_F(ActiveStateTest, DetachedTreesAreInactiveUntilTheyJoinTheScene) {
    std::unique_ptr<GameObject> built = world.NewDetached("Built");
    GameObject* part = world.CreateObject("Part");
    GameObject* raw = built.get();
    EXPECT_FALSE(raw->activeInHierarchy());
    world.Adopt(std::move(built), part);
    EXPECT_TRUE(raw->activeInHierarchy());
    std::unique_ptr<GameObject> out = world.Detach(*raw);
    EXPECT_FALSE(raw->activeInHierarchy());
    ExpectConsistent(world, "detached", raw);
    world.Adopt(std::move(out), nullptr);
    EXPECT_TRUE(raw->activeInHierarchy());
}

TEST_F(ActiveStateTest, PassesKeepCreationOrderWhileHooksEnableAndCreateComponents) {
    GameObject* objects[4];
    Probe* probes[4];
    for (int i = 0; i < 4; ++i) {
        objects[i] = world.CreateObject(std::string(1, char('A' + i)));
        probes[i] = Add(objects[i]);
    }
    objects[0]->AddComponent<Quiet>();  // no pass of its own: dropped from the lists on the way
    auto [a, b, c, d] = probes;
    world.Frame(1 / 60.f);
    b->SetEnabled(false);
    d->SetEnabled(false);
    Take();
    // Enabled by an older component: runs later in the same pass. By a younger one: its turn in
    // this pass is gone, the next pass has it. Made during the frame: waits for the next frame.
    a->onUpdate = [&] { d->SetEnabled(true); };
    c->onUpdate = [&] { b->SetEnabled(true); };
    a->onLateUpdate = [&] { Add(world.CreateObject("E")); };
    c->onLateUpdate = [&] { a->SetEnabled(false); };
    world.Frame(1 / 60.f);
    EXPECT_EQ(Take(), (V{"A.Update", "D.OnEnable", "C.Update", "B.OnEnable", "D.Update", "A.LateUpdate",
                         "E.OnEnable", "B.LateUpdate", "C.LateUpdate", "A.OnDisable", "D.LateUpdate"}));
    world.Frame(1 / 60.f);
    EXPECT_EQ(Take(), (V{"E.Start", "B.Update", "C.Update", "D.Update", "E.Update", "B.LateUpdate",
                         "C.LateUpdate", "D.LateUpdate", "E.LateUpdate"}));
    // Re-enabled long after it was dropped from the lists: back in its place, first.
    a->SetEnabled(true);
    objects[2]->SetActive(false);
    world.Frame(1 / 60.f);
    EXPECT_EQ(Take(), (V{"A.OnEnable", "C.OnDisable", "A.Update", "B.Update", "D.Update", "E.Update",
                         "A.LateUpdate", "B.LateUpdate", "D.LateUpdate", "E.LateUpdate"}));
}

}  // namespace
