#pragma once
#include "engine/core/Object.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

// An ordered list of listeners, called in the order they were added. Safe to change while it is
// being raised: a listener removed during a raise is not called later in that raise, and a listener
// added during a raise is first called by the next raise. A listener may be tied to an owner object;
// it is skipped and dropped once the owner is destroyed, so no callback reaches a dead component.
template <typename... Args>
class Event {
public:
    ListenerId AddListener(std::function<void(Args...)> fn) { return Add(std::move(fn), nullptr); }
    ListenerId AddListener(const Object* owner, std::function<void(Args...)> fn) {
        return Add(std::move(fn), owner);
    }
    void RemoveListener(ListenerId id) {
        for (auto* list : {&_listeners, &_pending})
            for (auto& l : *list)
                if (l.id == id && l.alive) {
                    l.alive = false;
                    _dirty = true;
                    return;
                }
    }
    void RemoveAllListeners() {
        for (auto& l : _listeners) l.alive = false;
        _pending.clear();
        _dirty = true;
        Compact();
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (auto* list : {&_listeners, &_pending})
            for (auto& l : *list)
                if (l.alive && (!l.owned || Object::Resolve(l.owner))) ++n;
        return n;
    }

    // Entries held, the dead not yet dropped included.
    size_t StoredListeners() const { return _listeners.size() + _pending.size(); }

    void Invoke(Args... args) {
        ++_depth;
        // The list is not reallocated while raising (additions wait in _pending), so indices hold.
        const size_t n = _listeners.size();
        for (size_t i = 0; i < n; ++i) {
            Listener& l = _listeners[i];
            if (!l.alive) continue;
            if (l.owned && !Object::Resolve(l.owner)) {
                l.alive = false;
                _dirty = true;
                continue;
            }
            l.fn(args...);
        }
        if (--_depth == 0) Compact();
    }

private:
    struct Listener {
        ListenerId id;
        std::function<void(Args...)> fn;
        ObjectId owner;
        bool owned;
        bool alive;
    };

    ListenerId Add(std::function<void(Args...)> fn, const Object* owner) {
        Listener l{_nextId++, std::move(fn), owner ? owner->Id() : ObjectId{}, owner != nullptr, true};
        if (_depth > 0) {
            _pending.push_back(std::move(l));
            _dirty = true;
        } else {
            // Owned listeners are dropped when a raise meets their dead owner, but an event raised
            // seldom (the store's save) would keep one for every short-lived owner ever made: the
            // list is swept whenever it has doubled since the last sweep.
            if (_listeners.size() >= _sweepAt) {
                std::erase_if(_listeners, [](const Listener& x) {
                    return !x.alive || (x.owned && !Object::Resolve(x.owner));
                });
                _sweepAt = std::max(kFirstSweep, 2 * _listeners.size());
            }
            _listeners.push_back(std::move(l));
        }
        return _nextId - 1;
    }
    void Compact() {
        if (!_dirty) return;
        std::erase_if(_listeners, [](const Listener& l) { return !l.alive; });
        for (auto& l : _pending)
            if (l.alive) _listeners.push_back(std::move(l));
        _pending.clear();
        _dirty = false;
    }

    std::vector<Listener> _listeners;
    std::vector<Listener> _pending;
    static constexpr size_t kFirstSweep = 64;
    size_t _sweepAt = kFirstSweep;
    ListenerId _nextId = 1;
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace engine
