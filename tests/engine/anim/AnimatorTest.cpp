#include "engine/anim/Animator.h"

#include "engine/anim/Animators.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using V = std::vector<std::string>;

// Frames of 1/8 s keep every clip time of the test clips exact in binary, so "fires at 0.375 s"
// means a precise frame and not a rounding accident.
constexpr float kDt = 0.125f;

// Receives the test clips' events and notes each as "<method>@<frame>", frames counted from its creation.
class EventRecorder : public Component {
public:
    V calls;
    int64_t firstFrame = 0;
    std::function<void(const std::string&)> onCall;

    void Methods(MethodVisitor& v) override {
        for (const char* name : {"IdleStart", "Step", "Begin", "Hit", "End", "Died"})
            v(name, [this, name] {
                calls.push_back(std::string(name) + "@" + std::to_string(world().time.frameCount - firstFrame));
                if (onCall) onCall(name);
            });
    }
};

struct Hero {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* arm = nullptr;
    GameObject* flag = nullptr;
    EventRecorder* events = nullptr;
    Animator* anim = nullptr;
};

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { world.SetContentRoot(testsupport::TestContentDir()); }

    // Hero ─ Body ─ Arm, Flag; the recorder comes before the animator, as game components would.
    Hero MakeHero(const char* name = "Hero") {
        Hero h;
        h.root = world.CreateObject(name);
        h.body = world.CreateObject("Body", h.root);
        h.arm = world.CreateObject("Arm", h.body);
        h.flag = world.CreateObject("Flag", h.body);
        h.events = h.root->AddComponent<EventRecorder>();
        h.events->firstFrame = world.time.frameCount;
        h.anim = h.root->AddComponent<Animator>();
        h.anim->SetController({"Animators/Test"});
        return h;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }
    size_t LogLinesContaining(int64_t since, const std::string& text) {
        size_t n = 0;
        for (const LogLine& l : Log::Since(since)) n += l.text.find(text) != std::string::npos;
        return n;
    }

    World world;
};

TEST_F(AnimatorTest, EventsFireAtTheirClipTimesAndOncePerLoop) {
    Hero h = MakeHero();
    Frames(1);
    EXPECT_EQ(h.anim->currentStateName(), "Idle");
    EXPECT_EQ(h.events->calls, (V{"IdleStart@1"}));  // a time-0 event fires on entering the state
    Frames(7);  // Idle is 1 s long and loops: after frame 8 it has run 1 s and its start comes round
    EXPECT_EQ(h.events->calls, (V{"IdleStart@1", "IdleStart@8"}));

    Hero a = MakeHero("Attacker");
    a.anim->SetBool("Attack", true);
    Frames(11);
    // Hit at 0.375 s; End at 1 s and the next loop's Begin share frame 8; the second Hit is at 1.375 s.
    EXPECT_EQ(a.events->calls, (V{"Begin@1", "Hit@3", "End@8", "Begin@8", "Hit@11"}));
    // The Any transition holding on a bool does not restart the state it is already in.
    EXPECT_EQ(a.anim->currentStateName(), "Attack");
    EXPECT_FLOAT_EQ(a.anim->normalizedTime(), 1.375f);
}

TEST_F(AnimatorTest, EventTimesScaleWithAnimatorSpeedAndSpeedParameter) {
    struct Case {
        float speed, attackSpeed;
        int frames;
        V expected;
    };
    const Case cases[] = {
        {1, 1, 3, {"Begin@1", "Hit@3"}},
        {0.5f, 1, 6, {"Begin@1", "Hit@6"}},
        {2, 1, 2, {"Begin@1", "Hit@2"}},
        {1, 2, 2, {"Begin@1", "Hit@2"}},
        {2, 2, 2, {"Begin@1", "Hit@1", "End@2", "Begin@2"}},
        {1, 0, 4, {"Begin@1"}},  // a speed factor of 0 holds the clip still
    };
    for (const Case& c : cases) {
        Hero h = MakeHero();
        h.anim->speed = c.speed;
        h.anim->SetFloat("AttackSpeed", c.attackSpeed);
        h.anim->SetBool("Attack", true);
        Frames(c.frames);
        EXPECT_EQ(h.events->calls, c.expected) << "speed " << c.speed << ", AttackSpeed " << c.attackSpeed;
        world.Destroy(h.root);
    }
}

TEST_F(AnimatorTest, BigStepFiresEveryPassedEventOnceInTimeOrder) {
    Hero h = MakeHero();
    h.anim->speed = 20;  // 2.5 s of a 1 s looping clip per frame
    h.anim->SetBool("Attack", true);
    Frames(1);
    EXPECT_EQ(h.events->calls, (V{"Begin@1", "Hit@1", "End@1", "Begin@1", "Hit@1", "End@1", "Begin@1", "Hit@1"}));

    // A clip that does not loop fires its events once, however far time runs past its end.
    Hero d = MakeHero("Dead");
    d.anim->speed = 20;
    d.anim->Play("Die");
    Frames(3);
    EXPECT_EQ(d.events->calls, (V{"Died@1"}));
    EXPECT_GT(d.anim->normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, EventMethodReadsItsArgumentAndMayChangeState) {
    Hero h = MakeHero();
    const AnimationEvent* seen = nullptr;
    float seenTime = -1;
    AnimationEvent copy;
    h.events->onCall = [&](const std::string& name) {
        if (name != "Hit") return;
        seen = h.anim->firingEvent();
        if (seen) copy = *seen;
        seenTime = h.anim->normalizedTime();
        h.anim->Play("Idle");  // what an end-of-attack does from inside an event
    };
    h.anim->speed = 20;
    h.anim->SetBool("Attack", true);
    Frames(1);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(copy.intParameter, 7);
    EXPECT_EQ(copy.stringParameter, "heavy");
    EXPECT_FLOAT_EQ(copy.floatParameter, 1.5f);
    EXPECT_FLOAT_EQ(seenTime, 0.375f);
    EXPECT_EQ(h.anim->firingEvent(), nullptr);
    // The rest of the Attack events of that big step are dropped; Idle starts with its own event.
    h.anim->SetBool("Attack", false);
    h.anim->speed = 1;
    Frames(1);
    EXPECT_EQ(h.events->calls, (V{"Begin@1", "Hit@1", "IdleStart@2"}));
}

TEST_F(AnimatorTest, EventWithoutAReceiverWarnsOncePerMethodName) {
    const int64_t before = Log::LastIndex();
    Hero a = MakeHero("A");
    Hero b = MakeHero("B");
    a.anim->Play("Hurt");
    b.anim->Play("Hurt");
    Frames(3);
    EXPECT_EQ(LogLinesContaining(before, "'Nobody'"), 1u);
}

TEST_F(AnimatorTest, TransitionsOnBoolsTriggersAndExitTime) {
    Hero h = MakeHero();
    h.anim->SetBool("Walk", true);
    Frames(1);
    EXPECT_EQ(h.anim->currentStateName(), "Walk");
    h.anim->SetBool("Walk", false);
    Frames(1);
    EXPECT_EQ(h.anim->currentStateName(), "Idle");

    // Hurt lasts 0.5 s (4 frames) and leaves at exit time 1, checked before the step advances.
    h.anim->SetTrigger("Hurt");
    Frames(1);
    EXPECT_EQ(h.anim->currentStateName(), "Hurt");
    EXPECT_FALSE(h.anim->GetBool("Hurt")) << "the transition that used the trigger consumes it";
    Frames(3);
    EXPECT_EQ(h.anim->currentStateName(), "Hurt");
    EXPECT_FLOAT_EQ(h.anim->normalizedTime(), 1.0f);
    Frames(1);
    EXPECT_EQ(h.anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerStaysPendingUntilATransitionUsesIt) {
    Hero h = MakeHero();
    h.anim->SetTrigger("Die");
    Frames(1);
    EXPECT_EQ(h.anim->currentStateName(), "Die");
    EXPECT_FALSE(h.anim->GetBool("Die"));
    // Already dying: the Any transition does not restart Die, so nothing uses the trigger.
    h.anim->SetTrigger("Die");
    Frames(2);
    EXPECT_EQ(h.anim->currentStateName(), "Die");
    EXPECT_FLOAT_EQ(h.anim->normalizedTime(), 0.75f);
    EXPECT_TRUE(h.anim->GetBool("Die"));
    h.anim->ResetTrigger("Die");
    EXPECT_FALSE(h.anim->GetBool("Die"));
}

TEST_F(AnimatorTest, TracksKeyFrameChildTransformsAndActiveFlags) {
    Hero h = MakeHero();
    h.anim->SetBool("Walk", true);
    Frames(1);  // 0.125 s into Walk
    EXPECT_FLOAT_EQ(h.body->localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(h.arm->localEulerAngles().z, 45);
    EXPECT_FLOAT_EQ(h.root->localScale().y, 1.5f);
    Frames(2);  // 0.375 s: past the arm's middle key
    EXPECT_FLOAT_EQ(h.body->localPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(h.arm->localEulerAngles().z, 45);
    EXPECT_EQ(h.root->localScale(), Vec3(2.5f, 2.5f, 2.5f));
    EXPECT_EQ(h.body->localPosition().y, 0) << "only the animated component of a transform is written";
    // Idle was left in the step that entered it, before any of its time ran: its start event never fired.
    EXPECT_EQ(h.events->calls, (V{"Step@2"}));

    // "active" is stepped: off from 0 s, on again from 0.25 s.
    h.anim->Play("Die");
    Frames(1);
    EXPECT_FALSE(h.flag->activeSelf());
    Frames(1);
    EXPECT_TRUE(h.flag->activeSelf());
}

TEST_F(AnimatorTest, CycleOffsetParameterStartsAStateMidway) {
    Hero h = MakeHero();
    h.anim->SetFloat("StartCycle", 0.5f);  // half of Walk's 0.5 s
    h.anim->SetBool("Walk", true);
    Frames(1);
    EXPECT_FLOAT_EQ(h.anim->normalizedTime(), 0.75f);
    EXPECT_FLOAT_EQ(h.body->localPosition().x, 1.5f);
    EXPECT_EQ(h.events->calls, (V{"Step@1"})) << "an event right at the offset belongs to the entry";
    // An explicit Play time wins over the offset.
    h.anim->Play("Walk", 0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(h.anim->normalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, RebindFindsAReplacedChild) {
    Hero h = MakeHero();
    h.anim->SetBool("Walk", true);
    Frames(1);
    world.Destroy(h.arm);
    Frames(1);  // the old arm is gone at the end of this frame
    GameObject* newArm = world.CreateObject("Arm", h.body);
    Frames(1);
    EXPECT_EQ(newArm->localEulerAngles().z, 0) << "tracks stay bound to what they found until Rebind";
    h.anim->Rebind();
    Frames(1);  // 0.5 s wraps to the loop's start; one more frame lands on 0.125 s
    Frames(1);
    EXPECT_FLOAT_EQ(newArm->localEulerAngles().z, 45);
}

TEST_F(AnimatorTest, DisabledOrInactiveAnimatorPausesWhereItIs) {
    Hero h = MakeHero();
    h.anim->SetBool("Attack", true);
    Frames(1);
    h.anim->SetEnabled(false);
    Frames(4);
    h.root->SetActive(false);
    h.anim->SetEnabled(true);
    Frames(4);
    EXPECT_EQ(h.events->calls, (V{"Begin@1"}));
    EXPECT_FLOAT_EQ(h.anim->normalizedTime(), 0.125f);
    h.root->SetActive(true);
    Frames(2);
    EXPECT_EQ(h.events->calls, (V{"Begin@1", "Hit@11"}));
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
    Hero h = MakeHero();
    const int64_t before = Log::LastIndex();
    for (int i = 0; i < 3; ++i) {
        h.anim->SetBool("Run", true);
        h.anim->SetInteger("Walk", 1);  // a bool, not an int
        EXPECT_FALSE(h.anim->GetBool("Run"));
    }
    EXPECT_FALSE(h.anim->Play("Fly"));
    EXPECT_EQ(LogLinesContaining(before, "'Run'"), 1u);
    EXPECT_EQ(LogLinesContaining(before, "'Walk' of"), 1u);
    EXPECT_EQ(LogLinesContaining(before, "'Fly'"), 1u);
    EXPECT_FALSE(h.anim->GetBool("Walk"));
    Frames(1);
    EXPECT_EQ(h.anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, StepsEveryFrameAfterUpdateWhenBuiltFromATemplate) {
    GameObject* dummy = Templates::Instantiate(world, "AnimatorTest/Dummy", nullptr);
    ASSERT_NE(dummy, nullptr);
    auto* anim = dummy->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->controller.path, "Animators/Test");
    EXPECT_EQ(world.Service<Animators>().count(), 1u);
    anim->SetBool("Walk", true);
    Frames(1);
    // Authored speed 2: 0.25 s into Walk, the arm's middle key.
    EXPECT_EQ(anim->currentStateName(), "Walk");
    EXPECT_FLOAT_EQ(dummy->Find("Body/Arm")->localEulerAngles().z, 90);
}

}  // namespace
