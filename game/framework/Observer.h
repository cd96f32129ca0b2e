#pragma once
#include "engine/core/Event.h"

namespace Vornik {

// A value that tells its listeners when a different value is written (writing the same value again
// raises nothing). Listeners run after the new value is in place.
template <typename T>
class Observer {
public:
    engine::Event<T>& onValueChanged() { return _onValueChanged; }
    const T& value() const { return _value; }
    void setValue(const T& v) {
        if (v == _value) return;
        _value = v;
        _onValueChanged.Invoke(_value);
    }

private:
    engine::Event<T> _onValueChanged;
    T _value{};
};

}  // namespace Vornik
