#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/math/Vec.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <utility>

namespace engine {

// Arithmetic a tweened value needs. Mix is written as a(1 − t) + bt so that t = 1 gives b exactly
// and t = 0 gives a exactly: a tween ends on its end value, bit for bit.
template <typename T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static float Mix(float a, float b, float t) { return a * (1 - t) + b * t; }
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Times(float a, float k) { return a * k; }
};

template <>
struct TweenValue<Vec3> {
    static Vec3 Mix(Vec3 a, Vec3 b, float t) { return a * (1 - t) + b * t; }
    static Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
    static Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
    static Vec3 Times(Vec3 a, float k) { return a * k; }
};

// Channels are not clamped: content may author colours brighter than 1.
template <>
struct TweenValue<Rgba> {
    using F = TweenValue<float>;
    static Rgba Mix(Rgba a, Rgba b, float t) {
        return {F::Mix(a.r, b.r, t), F::Mix(a.g, b.g, t), F::Mix(a.b, b.b, t), F::Mix(a.a, b.a, t)};
    }
    static Rgba Add(Rgba a, Rgba b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Rgba Sub(Rgba a, Rgba b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Rgba Times(Rgba a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }
};

// Tweens whatever a getter reads and a setter writes: a field, a property, one axis of a position.
template <typename T>
class ValueTween : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
        : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)), _end(end), _to(end) {}

    T startValue() const { return _start; }
    T endValue() const { return _to; }

protected:
    void Capture() override {
        using V = TweenValue<T>;
        _start = _getter ? _getter() : T{};
        _to = relative() ? V::Add(_start, _end) : _end;
    }
    void Apply(float eased, int cycle, bool) override {
        using V = TweenValue<T>;
        T a = _start, b = _to;
        if (const int k = IncrementalShift(cycle)) {
            const T shift = V::Times(V::Sub(_to, _start), static_cast<float>(k));
            a = V::Add(a, shift);
            b = V::Add(b, shift);
        }
        if (_setter) _setter(V::Mix(a, b, eased));
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _end;  // as given: absolute, or an offset when relative
    T _start{};
    T _to;  // the absolute end, fixed when the tween begins
};

}  // namespace engine
