#pragma once
#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "game/framework/Singleton.h"
#include "game/merge/TimeAway.h"

#include <cstdint>

namespace Vornik {

// The board's shared energy: each generated item costs a point; one point comes back every
// TIMER_REGEN seconds up to MAX_ENERGY, on the wall clock, also while the game is closed or in the
// background. Lives with the managers so it regenerates whether or not the board is open.
class Energy : public Singleton<Energy> {
public:
    static constexpr const char* ENERGY = "ENERGY";
    static constexpr int32_t MAX_ENERGY = 100;
    static constexpr float TIMER_REGEN = 120;

    struct Serialized {
        int32_t amount = 0;
        float time = 0;  // seconds still needed to reach the maximum; 0 when full
        void Fields(engine::FieldVisitor& v) {
            v("amount", amount);
            v("time", time);
        }
    };

    int32_t amount() const { return _amount; }
    // Kept within 0..MAX_ENERGY; a different value runs OnValueChanged.
    void setAmount(int32_t value);
    float timer() const { return _timer; }
    engine::Event<int32_t>& onValueChanged() { return _onValueChanged; }
    engine::Event<float>& onTimerChanged() { return _onTimerChanged; }

    void OnValueChanged();
    void OnSave();
    Serialized Save() const;
    // What the pool holds `elapsedSeconds` after `saved` was written.
    void Restore(const Serialized& saved, double elapsedSeconds);

    void Wake() override;
    void Update() override;
    void OnPause(bool paused) override;

private:
    int32_t _amount = MAX_ENERGY;
    float _timer = 0;
    engine::Event<int32_t> _onValueChanged;
    engine::Event<float> _onTimerChanged;
    TimeAway _away;
};

}  // namespace Vornik
