/*
 * Plays a list of tweens and callbacks as one tween. While it is being built, Place and
 * InsertCallback fill the list and stretch the duration. Once it begins, Capture sorts the list,
 * and each Apply turns eased progress into a playhead time that Seek passes to Visit, entry by
 * entry. Visit drives children through Goto, not Step, so their delays and target checks are
 * handled here. Ending travels both ways: OnEnded ends the children, and a child's End reports
 * back through OnChildEnded.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace engine {

// The child's own delay countdown is not used inside a sequence, so the delay is added here: at 1
// with a delay of 0.5 starts at 1.5.
float Sequence::Entry::Start() const {
    return at + (tween ? tween->delay() : 0);
}

float Sequence::Entry::End() const {
    return Start() + (tween ? tween->PlayLength() : 0);
}

Sequence::Sequence() : Tween(0) {
    Tween::SetEase(Ease::Linear);
}

Sequence::~Sequence() = default;

bool Sequence::Building(const char* what) const {
    // _stepped alone is not enough: a nested sequence is begun by its parent's Goto without a
    // Step, and a kill can end one that never stepped.
    if (!_stepped && !_begun && !_ended) return true;
    Log::Warn("tween sequence: {} added after the sequence started; ignored", what);
    return false;
}

bool Sequence::Place(Tween& tween, float at) {
    if (!Building("a tween")) return false;
    if (&tween == this) {
        Log::Warn("tween sequence: a sequence cannot contain itself");
        return false;
    }
    if (tween._stepped || tween._begun || tween._ended || tween._parent) {
        Log::Warn(
            "tween sequence: only a new tween can join a sequence (this one has started, ended or "
            "belongs to another sequence)");
        return false;
    }
    // Ownership moves only after the checks above, so a tween refused by them stays with the
    // service.
    std::unique_ptr<Tween> owned = _service ? _service->Release(tween) : nullptr;
    if (!owned) {
        Log::Warn("tween sequence: the tween does not belong to this sequence's world");
        return false;
    }
    // An infinite length would make the sequence's duration infinite too, leaving no end to append
    // at.
    if (owned->_loops < 0) {
        Log::Warn("tween sequence: an endless loop inside a sequence plays once");
        owned->_loops = 1;
    }
    owned->_parent = this;
    Entry e;
    e.at = std::max(at, 0.0f);
    e.tween = std::move(owned);
    e.order = _entries.size();
    // Holds the place without the delay, so a joined tween lines up with it and then adds its own
    // delay.
    _lastPlaced = e.at;
    // Must come before the push, which moves the tween out of e. The duration only grows:
    // inserting 0.3 s at 0.5 into a 2 s sequence leaves it at 2.
    SetDuration(std::max(duration(), e.End()));
    _entries.push_back(std::move(e));
    _hasTweens = true;
    return true;
}

Sequence& Sequence::Append(Tween& tween) {
    Place(tween, duration());
    return *this;
}

Sequence& Sequence::Join(Tween& tween) {
    Place(tween, _lastPlaced);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween& tween) {
    Place(tween, at);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Building("an interval") && seconds > 0) SetDuration(duration() + seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!Building("an interval") || !(seconds > 0)) return *this;
    for (Entry& e : _entries) e.at += seconds;
    // Keeps a later Join lined up with the tween that has just been shifted.
    _lastPlaced += seconds;
    SetDuration(duration() + seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(duration(), std::move(fn));
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    // _lastPlaced is left alone, so a Join after a callback still pairs with the last tween.
    if (!Building("a callback") || !fn) return *this;
    Entry e;
    e.at = std::max(at, 0.0f);
    e.callback = std::move(fn);
    e.order = _entries.size();
    SetDuration(std::max(duration(), e.at));
    _entries.push_back(std::move(e));
    return *this;
}

void Sequence::Capture() {
    // Played in time order; entries starting together keep the order they were added in.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return a.Start() < b.Start(); });
    // A nested tween's delay or loops may have been set after it was placed.
    for (const Entry& e : _entries) SetDuration(std::max(duration(), e.End()));
    if (loopType() == LoopType::Incremental)
        Log::Warn("tween sequence: Incremental loops are not supported for sequences; playing as Restart");
    _cycle = 0;
    _local = 0;
}

void Sequence::Apply(float eased, int cycle, bool forward) {
    // The clamp keeps an overshooting ease from pushing the playhead outside the timeline.
    const float local = std::clamp(eased, 0.0f, 1.0f) * duration();
    if (cycle != _cycle) {
        ChangeCycle(cycle);
        if (_ended) return;
    }
    // The direction comes from the playhead's real movement, as an ease may run it backwards for a
    // while; the caller's direction decides only when it stands still.
    Seek(local, local != _local ? local > _local : forward);
    _local = local;
}

// Closes the old loop and sets the playhead where the new one starts. Yoyo 0 to 1 seeks to the end
// and stays there; 1 to 2 seeks to 0 and re-arms the callbacks; Restart 0 to 1 seeks to the end,
// then rewinds to 0.
void Sequence::ChangeCycle(int cycle) {
    const float end = duration();
    const bool wasBack = IsBackwards(_cycle), nowBack = IsBackwards(cycle);
    // Finish the loop that was playing, so its last tweens and callbacks are not skipped.
    Seek(wasBack ? 0 : end, !wasBack);
    if (_ended) return;
    if (wasBack) {
        ResetCallbacks();
        if (nowBack) Seek(end, true);  // a whole forward loop passed within one step
    } else if (!nowBack) {
        Seek(0, false);  // Restart: every tween back to its start value
        ResetCallbacks();
    }
    if (_ended) return;
    _local = nowBack ? end : 0;
    _cycle = cycle;
}

void Sequence::ResetCallbacks() {
    for (Entry& e : _entries) e.fired = false;
}

void Sequence::Seek(float local, bool forward) {
    // Forwards in time order, backwards in reverse, so that where tweens share a value the one
    // nearest the playhead writes last. The list cannot change here: the sequence has begun.
    const size_t n = _entries.size();
    if (forward) {
        for (size_t i = 0; i < n && !_ended; ++i) Visit(_entries[i], local, true);
    } else {
        for (size_t i = n; i-- > 0 && !_ended;) Visit(_entries[i], local, false);
    }
}

void Sequence::Visit(Entry& e, float local, bool forward) {
    if (e.callback) {
        if (forward && !e.fired && local >= e.at) {
            // Set before the call, so a callback that completes the sequence, and so seeks it
            // again, does not fire itself twice.
            e.fired = true;
            e.callback();
        }
        return;
    }
    Tween& t = *e.tween;
    if (t._ended) return;
    if (!t.TargetAlive()) {
        t.End(true);
        return;
    }
    // With a start of 1, a playhead at 0.5 gives -0.5: a tween that has not begun is left alone,
    // one that has is held at time 0.
    float time = local - e.Start();
    bool dir = forward;
    if (time < 0) {
        if (!t._begun) return;  // not reached yet
        time = 0;
        dir = false;  // before its start: shows its start value
    }
    // Going backwards must not begin a tween, since that would capture its start values.
    if (!t._begun && !dir) return;
    time = std::min(time, t.PlayLength());
    // Only a zero-length tween reads the direction (it sits at either end at time 0).
    if (t._begun && time == e.lastTime && (t.duration() > 0 || dir == e.lastForward)) return;
    // Recorded before Goto, because the child's callbacks may seek this sequence again.
    e.lastTime = time;
    e.lastForward = dir;
    t.Goto(time, dir);
}

// Each child's End calls OnChildEnded in turn, which returns at once because _ended is already
// set.
void Sequence::OnEnded(bool quiet) {
    for (Entry& e : _entries)
        if (e.tween) e.tween->End(quiet);
}

// A child that merely plays to its end is not ended by Goto, so it still counts as live here and
// can be rewound by the next loop.
void Sequence::OnChildEnded() {
    if (_ended || !_hasTweens) return;
    for (const Entry& e : _entries)
        if (e.tween && !e.tween->_ended) return;
    End(true);
}

Tween* Sequence::FindById(uint64_t id) {
    if (id == this->id()) return this;
    for (Entry& e : _entries)
        if (e.tween)
            if (Tween* f = e.tween->FindById(id)) return f;
    return nullptr;
}

int Sequence::KillOf(ObjectId target, bool complete) {
    if (_ended) return 0;
    // A match on the sequence's own target kills the whole of it and counts as one, whatever it
    // holds.
    if (target == this->target()) {
        Kill(complete);
        return 1;
    }
    int n = 0;
    for (Entry& e : _entries)
        if (e.tween) n += e.tween->KillOf(target, complete);
    return n;
}

bool Sequence::HasLiveTweenOf(ObjectId target) const {
    if (_ended) return false;
    if (target == this->target()) return true;
    for (const Entry& e : _entries)
        if (e.tween && e.tween->HasLiveTweenOf(target)) return true;
    return false;
}

}  // namespace engine
