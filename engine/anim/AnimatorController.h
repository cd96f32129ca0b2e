#pragma once
#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

// A parameter and its default. Bools and triggers use `boolValue`, ints `intValue`, floats `floatValue`.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;
};

// If/IfNot test bools and triggers; the others compare a number with the threshold.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into AnimatorController::parameters
    ConditionMode mode = ConditionMode::If;
    double threshold = 0;  // double, so ints compare exactly
};

struct AnimatorState {
    std::string name;
    std::string clipPath;
    std::shared_ptr<const AnimationClip> clip;  // never null in a loaded controller
    float speed = 1;
    bool loop = false;
    int speedParameter = -1;  // a float parameter multiplying `speed`, or -1
    // A float parameter giving the normalised time the state starts at when a transition (or the
    // first step) enters it, or -1: a group of zombies walks out of step this way.
    int cycleOffsetParameter = -1;
};

struct AnimatorTransition {
    static constexpr int kAny = -1;
    int from = kAny;  // a state index, or kAny
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state (1 = one full play)
    float duration = 0;  // kept from the file; switches are instant
    // Only for transitions from "Any": whether it may restart the state it leads to. Off by default,
    // since a bool-driven Any transition would otherwise restart its state on every step.
    bool canTransitionToSelf = false;
};

// A parsed controller file: parameters, states with their clips, transitions and the default state.
// Controllers are shared by every animator that names them and never change once loaded.
class AnimatorController {
public:
    std::string path;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // file order is priority order
    int defaultState = 0;

    int FindParameter(std::string_view name) const;  // -1 when absent
    int FindState(std::string_view name) const;      // -1 when absent

    // The controller at a content path ("Animators/Hero" → Animators/Hero.json) with the clips of its
    // states, parsed once and cached per file. Null with `error` naming the file and every bad field.
    static std::shared_ptr<const AnimatorController> Load(const World& world, std::string_view path,
                                                          std::string& error);
    static void ClearCache();

    // Loads every controller under Animators/ and every clip under Clips/ of the content root and
    // appends their errors, one per line (content checks). False when any has errors.
    static bool CheckContent(const World& world, std::vector<std::string>& errors);
};

const char* AnimatorParameterTypeName(AnimatorParameterType type);

}  // namespace engine
