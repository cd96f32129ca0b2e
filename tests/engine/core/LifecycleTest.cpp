/*
 * Records the hooks a component receives as text in a log and compares whole sequences after each
 * step. Recorder writes through gLog, which the fixture points at its own vector while a test
 * runs, and Take hands over the entries and empties the log, so a check covers only what happened
 * since the last Take. Other tests cover references to destroyed objects, lookups, event listeners
 * and the way parent transforms combine.
 */
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Global because AddComponent is called without arguments here, leaving no way to hand the log to
// a Recorder before its Wake.
std::vector<std::string>* gLog = nullptr;

// Records every hook it receives as "<object>.<hook>".
class Recorder : public Component {
public:
    // Called after the hook is noted, so whatever an action sets off appears in the log behind the
    // hook that caused it.
    std::function<void(Recorder&)> onEnable, onDisable, onWake;
    void Wake() override {
        Note("Wake");
        if (onWake) onWake(*this);
    }
    void OnEnable() override {
        Note("OnEnable");
        if (onEnable) onEnable(*this);
    }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override {
        Note("OnDisable");
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnPause(bool p) override { Note(p ? "Pause(true)" : "Pause(false)"); }
    void OnQuit() override { Note("Quit"); }

private:
    void Note(const char* hook) {
        if (gLog) gLog->push_back(gameObject()->name() + "." + hook);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    // TearDown runs before the members are destroyed, and log goes before world because it is
    // declared after it. A hook that runs while world is destroyed must find null here, not a dead
    // vector.
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    World world;
    std::vector<std::string> log;
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInOrderAcrossFrames) {
    GameObject* a = world.CreateObject("A");
    a->AddComponent<Recorder>();
    // Both hooks run inside AddComponent; Start waits for the first frame.
    EXPECT_EQ(Take(), (V{"A.Wake", "A.OnEnable"}));
    world.Frame(1 / 60.f);
    EXPECT_EQ(Take(), (V{"A.Start", "A.Update", "A.LateUpdate"}));
    world.Frame(1 / 60.f);
    EXPECT_EQ(Take(), (V{"A.Update", "A.LateUpdate"}));
    world.Pause(true);
    world.Pause(false);
    world.Quit();
    EXPECT_EQ(Take(), (V{"A.Pause(true)", "A.Pause(false)", "A.Quit", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivatedAndOnlyOnce) {
    GameObject* a = world.CreateObject("A");
    a->SetActive(false);
    a->AddComponent<Recorder>();
    world.Frame(0.016f);
    EXPECT_TRUE(Take().empty());
    a->SetActive(true);
    EXPECT_EQ(Take(), (V{"A.Wake", "A.OnEnable"}));
    a->SetActive(false);
    a->SetActive(true);
    EXPECT_EQ(Take(), (V{"A.OnDisable", "A.OnEnable"}));
    // Start is still owed: the only frame so far ran while the object was inactive.
    world.Frame(0.016f);
    EXPECT_EQ(Take(), (V{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DisableRunsChildrenFirstAndEnableParentsFirst) {
    GameObject* p = world.CreateObject("P");
    GameObject* c = world.CreateObject("C", p);
    p->AddComponent<Recorder>();
    c->AddComponent<Recorder>();
    Take();
    p->SetActive(false);
    EXPECT_EQ(Take(), (V{"C.OnDisable", "P.OnDisable"}));
    p->SetActive(true);
    EXPECT_EQ(Take(), (V{"P.OnEnable", "C.OnEnable"}));
    // The child is now switched off by itself, so its OnDisable comes here and the parent's two
    // changes below send it nothing.
    c->SetActive(false);
    p->SetActive(false);
    p->SetActive(true);
    EXPECT_EQ(Take(), (V{"C.OnDisable", "P.OnDisable", "P.OnEnable"}));
}

TEST_F(LifecycleTest, ReentrantActivationInsideHooks) {
    // A panel that, when shown, hides another and shows a third: all inside the one SetActive call.
    GameObject* home = world.CreateObject("Home");
    GameObject* play = world.CreateObject("Play");
    play->SetActive(false);
    play->AddComponent<Recorder>();
    auto* h = home->AddComponent<Recorder>();
    home->SetActive(false);
    Take();
    // Both calls run inside the outer SetActive(true), so Play wakes and Home is disabled before
    // that call returns.
    h->onEnable = [&](Recorder&) {
        play->SetActive(true);
        home->SetActive(false);  // hides itself while its own OnEnable runs
    };
    home->SetActive(true);
    EXPECT_EQ(Take(), (V{"Home.OnEnable", "Play.Wake", "Play.OnEnable", "Home.OnDisable"}));
    // The outer call must not finish by switching Home back on over the inner SetActive(false).
    EXPECT_FALSE(home->activeSelf());
    EXPECT_TRUE(play->activeInHierarchy());
}

TEST_F(LifecycleTest, StartRunsOnceBeforeFirstUpdateEvenWhenEnabledLater) {
    GameObject* a = world.CreateObject("A");
    auto* r = a->AddComponent<Recorder>();
    r->SetEnabled(false);
    Take();
    world.Frame(0.016f);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    world.Frame(0.016f);
    // Off and on between two frames gives OnDisable and OnEnable, but no second Start.
    r->SetEnabled(false);
    r->SetEnabled(true);
    world.Frame(0.016f);
    EXPECT_EQ(Take(), (V{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnEnable",
                         "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndReferencesReadEmptyAfterwards) {
    GameObject* p = world.CreateObject("P");
    GameObject* c = world.CreateObject("C", p);
    auto* rp = p->AddComponent<Recorder>();
    c->AddComponent<Recorder>();
    Ref<GameObject> refChild(c);
    Ref<Recorder> refComp(rp);
    world.Frame(0.016f);
    Take();
    world.Destroy(p);
    EXPECT_TRUE(refChild);  // still there until the frame ends
    // Destroy only marks the tree; no hook runs before the next frame.
    EXPECT_TRUE(Take().empty());
    world.Frame(0.016f);
    // Marked objects skip their per-frame hooks; teardown runs children first.
    EXPECT_EQ(Take(), (V{"C.OnDisable", "P.OnDisable", "C.OnDestroy", "P.OnDestroy"}));
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(refComp);
    EXPECT_EQ(refComp.Get(), nullptr);
    EXPECT_EQ(world.rootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyedSlotReuseDoesNotRevivePrefixReferences) {
    GameObject* a = world.CreateObject("A");
    Ref<GameObject> ref(a);
    world.Destroy(a);
    world.Frame(0.016f);
    GameObject* b = world.CreateObject("B");  // very likely reuses the freed slot
    EXPECT_FALSE(ref);
    // Even if B takes over the freed slot, the old reference must read as empty and not as B.
    EXPECT_NE(ref.Get(), b);
}

TEST_F(LifecycleTest, ComponentsFoundOnSelfChildrenAndParents) {
    GameObject* p = world.CreateObject("P");
    GameObject* c = world.CreateObject("C", p);
    GameObject* g = world.CreateObject("G", c);
    auto* rg = g->AddComponent<Recorder>();
    c->SetActive(false);
    // G is active itself, but its parent C is not, so the search passes over it unless inactive
    // objects are asked for.
    EXPECT_EQ(p->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(p->GetComponentInChildren<Recorder>(true), rg);
    EXPECT_EQ(p->GetComponentsInChildren<Recorder>(true).size(), 1u);
    auto* rp = p->AddComponent<Recorder>();
    // The upward search begins at the object itself: G finds its own component, while C has none
    // and gets the one on P.
    EXPECT_EQ(g->GetComponentInParent<Recorder>(), rg);
    EXPECT_EQ(c->GetComponentInParent<Recorder>(), rp);
    EXPECT_EQ(world.Find("P/C/G"), g);
    EXPECT_EQ(world.Find("**/C/G"), nullptr);  // tail search only sees active objects
    c->SetActive(true);
    EXPECT_EQ(world.Find("**/C/G"), g);
}

TEST_F(LifecycleTest, EventListenersChangedWhileRaising) {
    Event<int> ev;
    std::vector<std::string> calls;
    // Captured by reference, because the first listener is added before the second one has an id.
    ListenerId second = 0;
    ev.AddListener([&](int v) {
        calls.push_back("first " + std::to_string(v));
        ev.RemoveListener(second);  // not called later in this raise
        ev.AddListener([&](int w) { calls.push_back("added " + std::to_string(w)); });  // next raise
    });
    second = ev.AddListener([&](int) { calls.push_back("second"); });
    ev.Invoke(1);
    EXPECT_EQ(calls, (V{"first 1"}));
    calls.clear();
    // This raise calls the listener added during the first raise, and adds another that waits in
    // turn. Removing the second listener again has no effect.
    ev.Invoke(2);
    EXPECT_EQ(calls, (V{"first 2", "added 2"}));
}

TEST_F(LifecycleTest, OwnedListenerDiesWithItsOwner) {
    Event<> ev;
    int calls = 0;
    GameObject* a = world.CreateObject("A");
    auto* r = a->AddComponent<Recorder>();
    // Passing the component ties the listener to its life, so the raise after the frame below no
    // longer calls it.
    ev.AddListener(r, [&] { ++calls; });
    ev.Invoke();
    world.Destroy(a);
    world.Frame(0.016f);
    ev.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ev.ListenerCount(), 0u);
}

// An event raised seldom (the store's save) must not keep a listener for every owner that ever
// lived; the live ones are still called, in the order they were added.
TEST_F(LifecycleTest, AnEventNeverRaisedDropsTheListenersOfDeadOwners) {
    Event<> ev;
    std::vector<int> calls;
    GameObject* keeper = world.CreateObject("Keeper");
    ev.AddListener(keeper->AddComponent<Recorder>(), [&] { calls.push_back(0); });
    for (int i = 0; i < 5000; ++i) {
        GameObject* o = world.CreateObject("Short");
        ev.AddListener(o->AddComponent<Recorder>(), [&] { calls.push_back(-1); });
        world.Destroy(o);
        world.Frame(0.016f);
    }
    ev.AddListener([&] { calls.push_back(1); });
    // Checked before the first Invoke, so dead owners must be dropped while listeners are added.
    // The bound leaves room for clearing them in batches rather than one at a time.
    EXPECT_LT(ev.StoredListeners(), 200u);
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
}

}  // namespace

namespace {

TEST(TransformTest, WorldPositionsComposeMirroredAndTurnedParents) {
    World world;
    GameObject* fighter = world.CreateObject("Fighter");
    fighter->SetLocalPosition({10, 0, 0});
    fighter->SetLocalScale({-1, 1, 1});  // facing left
    GameObject* arm = world.CreateObject("Arm", fighter);
    arm->SetLocalEulerAngles({0, 0, 90});  // raised
    GameObject* hand = world.CreateObject("Hand", arm);
    hand->SetLocalPosition({2, 0, 0});  // at the end of the arm
    // From the hand outwards: (2, 0) turned by 90 degrees is (0, 2), mirroring x leaves it there,
    // and the fighter's offset makes it (10, 2).
    const Vec3 p = hand->position();
    EXPECT_NEAR(p.x, 10, 1e-5);  // straight up from the shoulder, mirrored or not
    EXPECT_NEAR(p.y, 2, 1e-5);
    const Vec3 back = arm->InverseTransformPoint(p);
    EXPECT_NEAR(back.x, 2, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
    // Setting a world position has to undo the whole chain. Taking off the offset gives (2, 0),
    // the mirror makes it (-2, 0), and turning back by 90 degrees gives a local position of (0,
    // 2).
    hand->SetPosition({12, 0, 0});
    EXPECT_NEAR(hand->position().x, 12, 1e-5);
    EXPECT_NEAR(hand->position().y, 0, 1e-5);
}

}  // namespace
