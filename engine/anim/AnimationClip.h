#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

// The transform values a track can drive. One track drives one number, so a clip only takes over
// the parts of a transform it names and game code stays free to move the rest.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Scale,   // uniform: all three axes
    Active,  // stepped: the object is active while the value is not 0
};

struct Keyframe {
    float time = 0;
    float value = 0;
};

struct AnimationTrack {
    std::string path;  // child path from the animator's object; "" is the object itself
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<Keyframe> keys;  // sorted by time, at least one

    // Linear between keys ("active" holds the last key reached); before the first key the first
    // value holds, after the last key the last one.
    float Sample(float time) const;
    // Writes the value into the target's transform (or its active flag).
    void Apply(GameObject& target, float value) const;
};

// A method called by name on the animator's object at a moment of a clip: the game times its hits
// and the ends of its attacks this way. The optional argument is read by the callee through
// Animator::firingEvent() while the call lasts.
struct AnimationEvent {
    float time = 0;
    std::string method;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

// A clip file: a length, key-framed tracks on named child transforms and events. Clips are shared
// and immutable once loaded.
class AnimationClip {
public:
    std::string path;  // content path it was loaded from
    float length = 1;  // seconds, > 0
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time; equal times keep their file order

    // The clip at a content path ("Clips/HeroAttack" → Clips/HeroAttack.json), parsed once and cached
    // per file. Null with `error` naming the file and each bad field (all of them, one per line).
    static std::shared_ptr<const AnimationClip> Load(const World& world, std::string_view path, std::string& error);
    // Parses clip text; `path` only names the file in messages.
    static std::shared_ptr<const AnimationClip> Parse(std::string_view path, std::string_view text, std::string& error);
    static void ClearCache();
};

// The property name used in clip files ("position.x", "scale", "active"...).
const char* AnimatedPropertyName(AnimatedProperty property);

}  // namespace engine
