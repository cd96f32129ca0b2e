#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/platform/Haptics.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace Vornik::Toolbelt {

// What the game's moments sound and feel like, authored in content (Config/Cues.json). Features name
// a moment ("hit.blade", "coin", "summon.rare"); this table says which synthesised effect plays, how
// loud, how often at most, and which haptic goes with it. The Sound and Vibration settings gate the
// two halves separately.
struct Cue {
    std::string name;
    // Effects of the audio engine. With several, requests that follow each other within `burst`
    // seconds walk up the list (a run of coins rises in pitch) and start again at the first after a
    // pause.
    std::vector<std::string> sounds;
    float volume = 1;  // 0..1, on top of the effects volume
    // Real seconds: a request sooner than this after the last one heard is dropped, so a burst of
    // hits is a rhythm rather than a wall of sound.
    float minInterval = 0;
    float burst = 0;
    std::string haptic;  // a haptic type name ("LightImpact"); empty: nothing is felt
    // Game seconds during which the same haptic for this cue is not felt again.
    float hapticInterval = 0;

    void Fields(engine::FieldVisitor& v) {
        v("name", name);
        v("sounds", sounds);
        v("volume", volume);
        v("minInterval", minInterval);
        v("burst", burst);
        v("haptic", haptic);
        v("hapticInterval", hapticInterval);
    }
};

struct CueTable {
    std::vector<Cue> cues;

    void Fields(engine::FieldVisitor& v) { v("cues", cues); }

    const Cue* Find(std::string_view name) const;
    static std::optional<engine::HapticType> HapticByName(std::string_view name);

    // Reads Config/Cues-like content at `path`. Every problem goes to `errors`, naming the file and
    // the cue: not JSON, a wrong type, a volume outside 0..1, a negative interval, an unknown haptic,
    // a cue without a name or listed twice. `knownSound` tells an effect the audio engine has; on
    // any error `out` is left as it was.
    static bool Load(const engine::World& world, const std::string& path, CueTable& out,
                     std::vector<std::string>& errors);
    static bool Parse(const std::string& text, const std::string& path, CueTable& out,
                      std::vector<std::string>& errors, bool (*knownSound)(std::string_view) = nullptr);
};

}  // namespace Vornik::Toolbelt
