#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
}

namespace Vornik {

class PopUp_DamageTaken;

// The damage numbers of the fight, kept for reuse: a number that fades out waits, hidden, for the
// next hit instead of being destroyed and built again from its template, and no more than
// kMaxOnScreen of one kind are up at once (past that the oldest is taken for the newest). A crowd
// splashed by every hit would otherwise put a number over every zombie of it for every hit.
class DamageNumbers : public engine::WorldService {
public:
    // More than a normal fight ever shows (its eight zombies splashed by every blow leave a few
    // dozen up), few enough that a crowd's numbers still read and cost a bounded frame.
    static constexpr size_t kMaxOnScreen = 64;

    explicit DamageNumbers(engine::World& world) : _world(world) {}

    // A number of `kind` under `parent` at `position`, ready for SetupPopUp (null when the template
    // builds none). It shows from the next frame, as a newly built one would.
    PopUp_DamageTaken* Take(const engine::TemplateRef& kind, engine::GameObject& parent,
                            engine::Vec3 position);
    // Its fade ended: hidden until taken again (or, `destroyed`, gone with its chunk).
    void Release(PopUp_DamageTaken& popUp, bool destroyed = false);
    // Numbers of `kind` up now.
    size_t OnScreen(const engine::TemplateRef& kind) const;

    // Numbers taken since the last frame start their life here, in the order they were taken.
    void EarlyUpdate(engine::World& world) override;

private:
    // One life of one number: the number may since have been taken again for a newer hit.
    struct Entry {
        engine::Ref<PopUp_DamageTaken> popUp;
        uint32_t life = 0;
    };
    struct Kind {
        std::deque<Entry> live;  // oldest first; lives already over are skipped
        std::vector<engine::Ref<PopUp_DamageTaken>> free;
        size_t onScreen = 0;
    };

    PopUp_DamageTaken* Oldest(Kind& kind);

    engine::World& _world;
    std::unordered_map<std::string, Kind> _kinds;
    std::vector<Entry> _waiting, _starting;
};

}  // namespace Vornik
