/*
 * Exercises the shared base behaviour and some small helpers of the framework in a bare world that
 * is stepped by hand. Delayed callbacks are tied to their component and advance with the frames,
 * so tests schedule one, step the world and then count calls. The same stepping completes
 * destruction, which the singleton and clean-up tests depend on. Value observers, the manager
 * registry, the touch keyboard and Bezier curves are checked alongside.
 */
#include "game/framework/VnBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/TouchKeyboard.h"
#include "game/framework/BezierCurve.h"
#include "game/framework/Observer.h"
#include "game/framework/Singleton.h"

#include <gtest/gtest.h>

using namespace Vornik;
using engine::Vec3;

namespace {

class Probe : public VnBehaviour {};

// A class of its own keeps this singleton's instance apart from those of the real managers.
class Solo : public Singleton<Solo> {};

class VnBehaviourTest : public ::testing::Test {
protected:
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    engine::World world;
};

TEST_F(VnBehaviourTest, DelayedCallbackIsNeverSynchronous) {
    auto* p = world.CreateObject("P")->AddComponent<Probe>();
    int calls = 0;
    p->InvokeCallback(0, [&] { ++calls; });
    // Even a delay of zero must not call back from inside InvokeCallback, so the caller can finish
    // its own work first.
    EXPECT_EQ(calls, 0);
    Step();  // started during this frame's setup: steps from the next frame on
    Step();
    EXPECT_EQ(calls, 1);
    Step(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(VnBehaviourTest, DelayedCallbackFollowsGameOrRealTime) {
    auto* p = world.CreateObject("P")->AddComponent<Probe>();
    int game = 0, real = 0;
    world.time.timeScale = 0;
    p->InvokeCallback(0.5f, [&] { ++game; });
    // The last argument selects real time, which keeps running while the scale is 0.
    p->InvokeCallback(0.5f, [&] { ++real; }, true);
    Step(60);
    EXPECT_EQ(game, 0);  // game time stands still at scale 0
    EXPECT_EQ(real, 1);
    world.time.timeScale = 1;
    // 35 frames are about 0.58 s, enough for the half second that had not begun to count while the
    // game stood still.
    Step(35);
    EXPECT_EQ(game, 1);
}

TEST_F(VnBehaviourTest, DelayedCallbackDiesWithDeactivationOrDestruction) {
    auto* a = world.CreateObject("A")->AddComponent<Probe>();
    auto* b = world.CreateObject("B")->AddComponent<Probe>();
    int calls = 0;
    a->InvokeCallback(0.1f, [&] { ++calls; });
    b->InvokeCallback(0.1f, [&] { ++calls; });
    // One frame is well short of the 0.1 s delay, so both callbacks are still pending when their
    // owners go.
    Step();
    a->gameObject()->SetActive(false);
    world.Destroy(b->gameObject());
    Step(30);
    a->gameObject()->SetActive(true);  // re-activation does not bring the dropped callback back
    Step(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(VnBehaviourTest, QuitSkipsPlayCleanUp) {
    // It must be static because a local class cannot use automatic variables of the enclosing
    // function. A static keeps its value between runs, hence the explicit reset below.
    static int cleanups;
    cleanups = 0;
    class Tracked : public VnBehaviour {
        void OnDestroyNotQuitting() override { ++cleanups; }
    };
    world.CreateObject("A")->AddComponent<Tracked>();
    auto* b = world.CreateObject("B")->AddComponent<Tracked>();
    // One object is destroyed during play and the other is left for the quit, so the count has to
    // stay at 1 after quitting.
    world.Destroy(b->gameObject());
    Step();
    EXPECT_EQ(cleanups, 1);
    world.Quit();
    EXPECT_EQ(cleanups, 1);
}

TEST_F(VnBehaviourTest, SingletonKeepsTheFirstAndReRegistersAfterDestruction) {
    auto* first = world.CreateObject("First")->AddComponent<Solo>();
    auto* dupObject = world.CreateObject("Dup");
    auto* dup = dupObject->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), first);
    // The duplicate is marked as soon as it is added, before a frame runs.
    EXPECT_TRUE(dup->IsDestroying());
    Step();
    EXPECT_EQ(Solo::Instance(), first);  // destroying the duplicate did not clear the instance
    EXPECT_NE(world.Find("Dup"), nullptr);  // only the component went, not its object
    world.Destroy(first->gameObject());
    Step();
    // Once the holder is destroyed the slot is empty, which lets a later component register.
    EXPECT_EQ(Solo::Instance(), nullptr);
    auto* later = world.CreateObject("Later")->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), later);
}

TEST_F(VnBehaviourTest, ObserverNotifiesOnlyOnChange) {
    Observer<float> bonus;
    std::vector<float> seen;
    bonus.onValueChanged().AddListener([&](float v) { seen.push_back(v); });
    bonus.setValue(0.5f);
    bonus.setValue(0.5f);
    bonus.setValue(0);
    // The repeated 0.5 is dropped, while the return to 0 is a change and is reported.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0}));
}

TEST_F(VnBehaviourTest, RegistryIsInitWithoutTheServicesFacade) {
    VnBehaviour::VNMANAGER.Reset();
    // The five game slots decide; the facade plays no part.
    EXPECT_EQ(VnBehaviour::IsInit(), VnBehaviour::GAME && VnBehaviour::DATAMANAGER && VnBehaviour::RESOURCESMANAGER &&
                                         VnBehaviour::PLAYER && VnBehaviour::CAM);
}

TEST_F(VnBehaviourTest, KeyboardConfirmCallsTheActionCancelCallsNothing) {
    auto* p = world.CreateObject("P")->AddComponent<Probe>();
    auto& kb = world.Service<engine::TouchKeyboard>();
    std::vector<std::string> got;
    // "Play" is the starting text and typing adds to it, so confirming yields "Player 1".
    p->OpenKeyboard([&](const std::string& t) { got.push_back(t); }, "Play");
    kb.Type("er 1");
    Step(3);
    kb.Confirm();
    Step(2);
    EXPECT_EQ(got, (std::vector<std::string>{"Player 1"}));
    p->OpenKeyboard([&](const std::string& t) { got.push_back(t); }, "x");
    Step(2);
    kb.Cancel();
    Step(3);
    // The count is still 1 from the confirmed text: cancelling does not pass on the "x" or an
    // empty string.
    EXPECT_EQ(got.size(), 1u);
}

TEST(BezierCurveTest, EndPointsMidpointAndExtrapolation) {
    const Vec3 a{0, 0, 0}, b{2, 4, 0}, c{4, 0, 2};
    EXPECT_EQ(BezierCurve::QuadraticCurve(a, b, c, 0), a);
    EXPECT_EQ(BezierCurve::QuadraticCurve(a, b, c, 1), c);
    // At the middle the weights are 1/4, 1/2 and 1/4, which gives (2, 2, 0.5) for these points.
    EXPECT_EQ(BezierCurve::QuadraticCurve(a, b, c, 0.5f), a * 0.25f + b * 0.5f + c * 0.25f);
    // The factor is not limited to 1: at 2 the result lies as far beyond b as b is from a, here
    // (4, 8, 0).
    EXPECT_EQ(BezierCurve::Lerp(a, b, 2), b * 2 - a);
    // At 1 a cubic curve ends on its fourth point, which is a again in this call.
    EXPECT_EQ(BezierCurve::CubicCurve(a, b, c, a, 1), a);
}

}  // namespace
