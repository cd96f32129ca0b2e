#pragma once
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A timeline of tweens, intervals and callbacks played as one tween: it can be delayed, looped,
// killed and completed like any other, and its ease warps its whole timeline (Linear by default).
//
//   auto& s = tween::Sequence();
//   s.Append(tween::Scale(a, 0, 0.1f)).Join(tween::Scale(b, 0, 0.1f))
//    .AppendCallback([=] { Merge(a, b); })
//    .Append(tween::Scale(b, 1, 0.15f).SetEase(Ease::Linear));
//
// A tween given to a sequence must be freshly made (not yet stepped); the sequence takes it over
// from the world's tweens. Its own delay shifts it within the sequence, its loops play inside
// (endless loops count as one), and its time base is the sequence's. Build the sequence before it
// first steps; it is fixed once it begins.
//
// Nested tweens keep their targets: one whose target dies, or that KillTweensOf kills, drops out
// and the rest play on. When every tween in the sequence is gone that way, the sequence ends too,
// quietly. Callbacks fire when the playhead passes them going forwards; a Yoyo loop playing back
// fires none. Restart loops rewind every tween to its start value before playing again.
class Sequence : public Tween {
public:
    Sequence();
    ~Sequence() override;

    // At the current end of the sequence.
    Sequence& Append(Tween& tween);
    // At the same time as the tween appended or inserted last.
    Sequence& Join(Tween& tween);
    // At `at` seconds from the sequence's start; may overlap others.
    Sequence& Insert(float at, Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Shifts everything already in the sequence later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

    // The settings of Tween, returning the sequence so building can go on after them.
    Sequence& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0) {
        Tween::SetEase(ease, overshootOrAmplitude, period);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    // Restart and Yoyo; Incremental plays as Restart.
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        Tween::SetLoops(count, type);
        return *this;
    }
    Sequence& SetUnscaled(bool unscaled = true) {
        Tween::SetUnscaled(unscaled);
        return *this;
    }
    Sequence& SetTimeBase(TimeBase base) {
        Tween::SetTimeBase(base);
        return *this;
    }
    Sequence& SetTarget(const Object* target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& OnStart(std::function<void()> fn) {
        Tween::OnStart(std::move(fn));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> fn) {
        Tween::OnUpdate(std::move(fn));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> fn) {
        Tween::OnComplete(std::move(fn));
        return *this;
    }
    Sequence& OnKill(std::function<void()> fn) {
        Tween::OnKill(std::move(fn));
        return *this;
    }

protected:
    void Capture() override;
    void Apply(float eased, int cycle, bool forward) override;

private:
    struct Entry {
        float at = 0;  // where the entry starts in the sequence (a tween's delay comes on top)
        std::unique_ptr<Tween> tween;
        std::function<void()> callback;
        size_t order = 0;
        // A tween's last applied time and direction, so tweens sitting still are not rewritten
        // (an idle tween must not fight whoever else moves its value).
        float lastTime = -1;
        bool lastForward = false;
        bool fired = false;  // a callback, in the current loop
        float Start() const;
        float End() const;
    };

    bool Place(Tween& tween, float at);
    bool Building(const char* what) const;
    void Seek(float local, bool forward);
    void Visit(Entry& e, float local, bool forward);
    void ChangeCycle(int cycle);
    bool IsBackwards(int cycle) const { return loopType() == LoopType::Yoyo && cycle % 2 == 1; }
    void ResetCallbacks();

    void OnEnded(bool quiet) override;
    void OnChildEnded() override;
    Tween* FindById(uint64_t id) override;
    int KillOf(ObjectId target, bool complete) override;
    bool HasLiveTweenOf(ObjectId target) const override;

    std::vector<Entry> _entries;
    float _lastPlaced = 0;  // start of the tween appended or inserted last, for Join
    int _cycle = 0;
    float _local = 0;  // playhead within the current loop
    bool _hasTweens = false;
};

}  // namespace engine
