#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

// A cache by name that holds at most a budget of bytes (as its caller counts them), dropping the
// entries used longest ago to make room. Content is read once and used again and again, but a game
// that walks through hundreds of maps must not keep every one it ever read.
template <typename V>
class BoundedCache {
public:
    explicit BoundedCache(size_t budgetBytes) : _budget(budgetBytes) {}

    // The entry, marked as just used; null when there is none.
    const V* Find(const std::string& key) {
        auto it = _entries.find(key);
        if (it == _entries.end()) return nullptr;
        it->second.lastUse = ++_clock;
        return &it->second.value;
    }

    // Stores (or replaces) an entry, then drops the others used longest ago while the total is over
    // the budget. An entry larger than the whole budget is kept alone until the next one comes.
    const V& Put(const std::string& key, V value, size_t bytes) {
        if (auto it = _entries.find(key); it != _entries.end()) {
            _bytes -= it->second.bytes;
            _entries.erase(it);
        }
        auto [it, added] = _entries.emplace(key, Entry{std::move(value), bytes, ++_clock});
        (void)added;
        _bytes += bytes;
        while (_bytes > _budget && _entries.size() > 1) {
            auto oldest = _entries.end();
            for (auto e = _entries.begin(); e != _entries.end(); ++e)
                if (e != it && (oldest == _entries.end() || e->second.lastUse < oldest->second.lastUse))
                    oldest = e;
            _bytes -= oldest->second.bytes;
            _entries.erase(oldest);
        }
        return it->second.value;
    }

    void Clear() {
        _entries.clear();
        _bytes = 0;
    }
    size_t Bytes() const { return _bytes; }
    size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        V value;
        size_t bytes;
        uint64_t lastUse;
    };
    std::unordered_map<std::string, Entry> _entries;
    size_t _budget;
    size_t _bytes = 0;
    uint64_t _clock = 0;
};

}  // namespace engine
