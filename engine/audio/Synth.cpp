/*
 * Computes the sound effects and the looping theme as mono float samples, from oscillators,
 * filtered noise and envelopes. An effect recipe hands Render a closure that maps time to one
 * sample, and the longer ones layer several rendered buffers with Mix. SynthesizeEffect finds the
 * recipe by name in a table, runs it and levels the result with Normalize; the theme instead adds
 * its voices straight into one 16-second buffer and limits them itself. Oscillators, noise and
 * filters remember their last step, so each recipe creates its own and runs them forward in time.
 * Recipes share no changing state, so a sound comes out the same on every call.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>

namespace engine::Synth {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kDt = 1.0f / kSampleRate;
// Effects are scaled to this peak so they sound equally loud and leave headroom for overlaps.
constexpr float kEffectPeak = 0.7f;

// Equal temperament around note 69 = 440 Hz: 12 notes up doubles the frequency, so 81 gives 880 Hz
// and 57 gives 220 Hz.
float MidiToHz(int note) {
    return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}

// A fixed-seed noise source, so a sound is the same every time it is made.
class Noise {
public:
    // Steps a linear congruential generator that wraps at 32 bits, then maps its top 24 bits to -1
    // up to just under 1. Those 24 bits fit a float exactly.
    float Next() {
        _state = _state * 1664525u + 1013904223u;
        return static_cast<float>(_state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    // Every instance starts here, so two Noise objects in one recipe would give the same samples,
    // not independent ones.
    uint32_t _state = 0x2545F491u;
};

// An oscillator whose frequency may change each sample without clicks (phase is accumulated).
class Osc {
public:
    // Each waveform call moves the phase on by one sample, so call exactly one of them once per
    // sample on an Osc; a second call would double the pitch.
    float Sine(float hz) { return std::sin(kTwoPi * Step(hz)); }
    float Square(float hz, float duty = 0.5f) { return Step(hz) < duty ? 1.0f : -1.0f; }
    // Runs from -1 at phase 0 up to 1 at phase 0.5 and back down, so unlike the sine it starts at
    // its lowest point and needs an envelope that opens from zero.
    float Triangle(float hz) {
        float p = Step(hz);
        return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
    }
    float Saw(float hz) { return 2.0f * Step(hz) - 1.0f; }

private:
    // Returns the phase before advancing it, so the first sample is at phase 0. Phase is counted
    // in cycles, not radians, and floor keeps only the fraction: 0.98 plus 0.05 becomes 0.03.
    float Step(float hz) {
        float p = _phase;
        _phase += hz * kDt;
        _phase -= std::floor(_phase);
        return p;
    }
    float _phase = 0;
};

// One-pole low-pass; `cutoff` in Hz.
class LowPass {
public:
    // The coefficient is worked out anew for each sample, so a recipe may sweep the cutoff. For a
    // positive cutoff it lies between 0 and 1, so the output moves toward the input without
    // overshooting it.
    float operator()(float x, float cutoff) {
        float a = 1.0f - std::exp(-kTwoPi * cutoff * kDt);
        _y += a * (x - _y);
        return _y;
    }

private:
    float _y = 0;
};

// Falls to about 0.37 after `tau` seconds. A negative `t` would give more than 1, so callers that
// start late hold the sound back until their own time reaches zero.
float Decay(float t, float tau) {
    return std::exp(-t / tau);
}
// Rises over `attack`, holds, and falls to zero over `release` before `length` ends.
float Gate(float t, float length, float attack, float release) {
    // Zero outside the note, so callers may pass times before its start or after its end.
    if (t < 0 || t >= length) return 0;
    // A zero attack or release skips that ramp, which also avoids dividing by zero. The ramps are
    // multiplied, so when they overlap the level never reaches 1.
    float a = attack > 0 ? std::min(t / attack, 1.0f) : 1.0f;
    float r = release > 0 ? std::clamp((length - t) / release, 0.0f, 1.0f) : 1.0f;
    return a * r;
}
// Frequency gliding exponentially from `from` to `to` with time constant `tau`.
float Glide(float t, float from, float to, float tau) {
    // After one `tau` it has covered about 63 % of the way: 190 to 55 Hz with tau 0.04 is near 105
    // Hz at 0.04 s.
    return to + (from - to) * std::exp(-t / tau);
}

// Calls `sample` once per output sample in time order, which the stateful closures depend on. Time
// comes from the index rather than a running sum, so rounding does not build up.
std::vector<float> Render(float seconds, const std::function<float(float)>& sample) {
    std::vector<float> out(static_cast<size_t>(seconds * kSampleRate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = sample(static_cast<float>(i) * kDt);
    return out;
}

// Scales the loudest sample to `peak`, then fades the ends, so a peak within the first millisecond
// ends up lower than asked.
void Normalize(std::vector<float>& s, float peak) {
    float max = 0;
    for (float v : s) max = std::max(max, std::fabs(v));
    // An all-silent buffer has no peak to divide by and stays silent.
    if (max > 0)
        for (float& v : s) v *= peak / max;
    // Short fades at both ends so neither a sharp onset nor a cut tail clicks.
    size_t fade = std::min<size_t>(s.size(), kSampleRate / 200);
    // Counts back from the end: the last sample is multiplied by 0 and the fade reaches 5 ms
    // inward. The rise below does the same over the first 1 ms.
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / fade;
    size_t rise = std::min<size_t>(s.size(), kSampleRate / 1000);
    for (size_t i = 0; i < rise; ++i) s[i] *= static_cast<float>(i) / rise;
}

std::vector<float> Click() {
    Osc o;
    Noise n;
    return Render(0.05f, [&](float t) { return (o.Sine(1800) * 0.8f + n.Next() * 0.2f) * Decay(t, 0.006f); });
}

std::vector<float> Hit() {
    Osc thump;
    Noise n;
    LowPass lp;
    return Render(0.18f, [&](float t) {
        float body = thump.Sine(Glide(t, 190, 55, 0.04f)) * Decay(t, 0.06f);
        float crack = lp(n.Next(), 2500) * Decay(t, 0.025f) * 1.6f;
        return body + crack;
    });
}

std::vector<float> Shot() {
    Osc tone;
    Noise n;
    LowPass lp;
    return Render(0.25f, [&](float t) {
        // Drawn once and used twice: the subtraction leaves the high frequencies only if the
        // filter saw the very same sample.
        float raw = n.Next();
        float bright = raw - lp(raw, 900);  // what a low-pass leaves out: the hiss
        return bright * Decay(t, 0.04f) +
               tone.Square(Glide(t, 240, 70, 0.03f), 0.4f) * Decay(t, 0.05f) * 0.5f;
    });
}

std::vector<float> Coin() {
    Osc o;
    // One oscillator plays both notes, so its phase runs on through the jump at 0.07 s. The first
    // note holds full level and the second rings down from its own start.
    return Render(0.34f, [&](float t) {
        bool high = t >= 0.07f;
        float hz = high ? MidiToHz(88) : MidiToHz(83);  // B5 then E6
        float env = high ? Decay(t - 0.07f, 0.09f) : 1.0f;
        return o.Square(hz, 0.25f) * env * Gate(t, 0.34f, 0.002f, 0.02f);
    });
}

std::vector<float> Death() {
    Osc o;
    Noise n;
    // Two filters because each keeps its own last output; sharing one would smear the voice and
    // the breath into each other.
    LowPass lp, lpNoise;
    return Render(0.7f, [&](float t) {
        float voice = lp(o.Saw(Glide(t, 420, 60, 0.22f)), 1800) * Gate(t, 0.7f, 0.005f, 0.25f);
        float breath = lpNoise(n.Next(), 700) * Decay(t, 0.2f) * 0.6f;
        return voice + breath;
    });
}

// Plays notes one after another; each note is (midi, seconds), 0 is a rest.
std::vector<float> Melody(const std::vector<std::pair<int, float>>& notes, float tail, bool bright) {
    // The tail lengthens the last note instead of following it. Win's notes add up to 0.42 s, so
    // with its 0.45 s tail the sound lasts 0.87 s and the final note 0.57 s.
    float total = tail;
    for (const auto& note : notes) total += note.second;
    Osc o, o2;
    return Render(total, [&](float t) {
        float start = 0;
        // Walks the notes from the beginning for each sample to find the one that contains `t`;
        // `start` is where the current note begins.
        for (size_t i = 0; i < notes.size(); ++i) {
            bool last = i + 1 == notes.size();
            float length = notes[i].second + (last ? tail : 0);
            if (t < start + length) {
                if (notes[i].first == 0) return 0.0f;
                float local = t - start, hz = MidiToHz(notes[i].first);
                float vibrato = last ? 1.0f + 0.006f * std::sin(kTwoPi * 5.5f * local) : 1.0f;
                float wave = bright
                                 ? o.Square(hz * vibrato, 0.25f) * 0.6f + o2.Triangle(hz * 2 * vibrato) * 0.4f
                                 : o.Triangle(hz * vibrato) * 0.7f + o2.Square(hz * vibrato, 0.5f) * 0.3f;
                // The last note fades over 60 % of its length, the others over 20 ms, which
                // separates them without a click.
                return wave * Gate(local, length, 0.004f, last ? length * 0.6f : 0.02f);
            }
            start += length;
        }
        // Reached with an empty note list, or when rounding puts the final sample just past the
        // last note.
        return 0.0f;
    });
}

std::vector<float> Win() {
    return Melody({{72, 0.1f}, {76, 0.1f}, {79, 0.1f}, {84, 0.12f}}, 0.45f, true);
}
std::vector<float> Lose() {
    return Melody({{67, 0.22f}, {63, 0.22f}, {60, 0.3f}}, 0.45f, false);
}

std::vector<float> Upgrade() {
    constexpr float kRise = 0.26f;
    Osc o, sparkle;
    return Render(0.42f, [&](float t) {
        // Two octaves up in a quarter second, then a bell on top.
        float rise = t < kRise ? o.Square(350.0f * std::pow(4.3f, t / kRise), 0.5f) * 0.5f : 0.0f;
        // Starts 20 ms before the sweep ends, so the bell covers the point where the sweep, by
        // then near 350 * 4.3 = 1505 Hz, stops.
        float ding =
            t >= kRise - 0.02f ? sparkle.Sine(MidiToHz(96)) * Decay(t - (kRise - 0.02f), 0.06f) : 0.0f;
        return (rise + ding) * Gate(t, 0.42f, 0.004f, 0.03f);
    });
}

std::vector<float> Summon() {
    const float notes[] = {MidiToHz(69), MidiToHz(76), MidiToHz(81), MidiToHz(85)};  // A major, spread
    Osc o[8];
    return Render(1.1f, [&](float t) {
        float lift = 1.0f + 0.04f * t;  // the chord rises a little as it swells
        float tremolo = 0.75f + 0.25f * std::sin(kTwoPi * 7.0f * t);
        float sum = 0;
        for (int i = 0; i < 4; ++i) {
            // Each note is a pair of sines 0.3 % above and below pitch, which beat slowly against
            // each other: 440 Hz becomes about 441.3 and 438.7, some 2.6 beats a second. They need
            // accumulated phase because `lift` changes the frequency all the time.
            sum += o[i * 2].Sine(notes[i] * lift * 1.003f) + o[i * 2 + 1].Sine(notes[i] * lift * 0.997f);
        }
        float env = std::min(t / 0.45f, 1.0f) * Gate(t, 1.1f, 0, 0.5f);
        // Eight sines of at most 1 each, times 0.125, keep the chord within -1 to 1.
        return sum * 0.125f * tremolo * env;
    });
}

std::vector<float> Merge() {
    Osc o;
    return Render(0.3f, [&](float t) {
        // The first chirp's gate closes at 0.09 s and the second's opens from zero there, so the
        // frequency jump between them falls in silence.
        if (t < 0.09f) return o.Sine(Glide(t, 520, 900, 0.03f)) * Gate(t, 0.09f, 0.003f, 0.02f);
        float u = t - 0.09f;
        return o.Sine(Glide(u, 800, 1350, 0.04f) * (1.0f + 0.02f * std::sin(kTwoPi * 30 * u))) *
               Gate(u, 0.21f, 0.003f, 0.12f);
    });
}

// Struck notes ringing out together: each (start seconds, midi note) is a bell-like tone (a sine with
// a soft inharmonic partial) with a 3 ms attack, decaying with time constant `tau`.
std::vector<float> Bells(const std::vector<std::pair<float, int>>& notes, float seconds, float tau,
                         float partial = 0.25f) {
    std::vector<std::pair<float, float>> hz;
    for (const auto& [start, note] : notes) hz.emplace_back(start, MidiToHz(note));
    return Render(seconds, [&](float t) {
        float sum = 0;
        for (const auto& [start, f] : hz) {
            const float u = t - start;
            if (u < 0) continue;
            const float env = std::min(u / 0.003f, 1.0f) * Decay(u, tau);
            // The frequency is constant, so phase is computed directly from the note's own time
            // and no Osc is needed; each note starts at phase zero however many overlap.
            sum += (std::sin(kTwoPi * f * u) + partial * std::sin(kTwoPi * f * 2.76f * u)) * env;
        }
        // Fades the last 50 ms, since a long `tau` can leave notes still ringing when the buffer
        // ends.
        return sum * Gate(t, seconds, 0, 0.05f);
    });
}

// Adds `add` into `into`, starting `at` seconds in and lengthening `into` with silence where
// needed, so nothing is cut off. The two must be different vectors: growing one would grow the
// other during the loop.
void Mix(std::vector<float>& into, const std::vector<float>& add, float gain, float at = 0) {
    const size_t from = static_cast<size_t>(at * kSampleRate);
    if (into.size() < from + add.size()) into.resize(from + add.size(), 0.0f);
    for (size_t i = 0; i < add.size(); ++i) into[from + i] += add[i] * gain;
}

// A card turning over: a short breath of filtered noise, rising.
std::vector<float> Flip() {
    Noise n;
    LowPass lp;
    return Render(0.12f, [&](float t) {
        return lp(n.Next(), Glide(t, 600, 4000, 0.05f)) * Gate(t, 0.12f, 0.02f, 0.08f);
    });
}

// A blade through the air and into flesh: a noise swish sweeping up, then a faint steel ring.
std::vector<float> HitBlade() {
    Noise n;
    LowPass lp, lp2;
    return Render(0.22f, [&](float t) {
        const float raw = n.Next();
        // The difference of two low-passes of the same noise is a band from about 700 Hz up to the
        // moving cutoff, which climbs from 1200 toward 6000 Hz.
        const float band = lp(raw, Glide(t, 1200, 6000, 0.05f)) - lp2(raw, 700);
        const float swish = band * Gate(t, 0.22f, 0.012f, 0.16f) * 2.2f;
        const float ring = (std::sin(kTwoPi * 2150 * t) + 0.6f * std::sin(kTwoPi * 3370 * t)) *
                           (t > 0.03f ? Decay(t - 0.03f, 0.05f) : 0.0f) * 0.25f;
        return swish + ring;
    });
}

// One coin of a run: each step is the next note up a pentatonic scale, so a burst climbs.
std::vector<float> CoinStep(int step) {
    static constexpr int kScale[] = {76, 79, 81, 83, 86, 88, 91, 93};
    // The clamp keeps the index inside the eight-note table, so steps beyond the last repeat the
    // top note.
    const float hz = MidiToHz(kScale[std::clamp(step, 0, 7)]);
    Osc o;
    return Render(0.14f, [&](float t) {
        const float env = std::min(t / 0.002f, 1.0f) * Decay(t, 0.045f);
        return (o.Triangle(hz) * 0.7f + std::sin(kTwoPi * hz * 2 * t) * 0.3f) * env;
    });
}
// Turns a step number into a function without parameters, the only kind an EffectEntry can point
// to.
template <int Step>
std::vector<float> CoinN() {
    return CoinStep(Step);
}

// A soft wooden tap for any button.
std::vector<float> Tap() {
    Osc o;
    return Render(
        0.07f, [&](float t) { return o.Sine(Glide(t, 1300, 850, 0.015f)) * Gate(t, 0.07f, 0.003f, 0.05f); });
}

// A locked button: two low, muffled bumps falling, a "no" without harshness.
std::vector<float> Locked() {
    Osc o;
    LowPass lp;
    return Render(0.2f, [&](float t) {
        const bool second = t >= 0.1f;
        // Each bump runs on its own clock. Its gate lasts 0.08 s of the 0.1 s slot, leaving 20 ms
        // of silence between the two.
        const float u = second ? t - 0.1f : t;
        const float hz = second ? 185.0f : 233.0f;
        return lp(o.Square(hz, 0.5f), 900) * Gate(u, 0.08f, 0.004f, 0.04f);
    });
}

std::vector<float> CardLevel() {
    return Bells({{0, 79}, {0.07f, 84}, {0.14f, 88}, {0.14f, 91}}, 0.6f, 0.14f);
}

std::vector<float> RevealNormal() {
    auto out = Flip();
    Mix(out, Bells({{0, 69}}, 0.25f, 0.06f), 0.5f, 0.06f);
    return out;
}
std::vector<float> RevealRare() {
    auto out = Flip();
    Mix(out, Bells({{0, 88}, {0.08f, 95}}, 0.5f, 0.12f), 0.8f, 0.06f);
    return out;
}
std::vector<float> RevealEpic() {
    auto out = Flip();
    Mix(out, Bells({{0, 84}, {0.07f, 88}, {0.14f, 91}, {0.21f, 96}}, 0.8f, 0.18f), 0.8f, 0.06f);
    return out;
}
std::vector<float> RevealLegendary() {
    auto out = Flip();
    Mix(out, Bells({{0, 84}, {0.06f, 88}, {0.12f, 91}, {0.18f, 96}, {0.3f, 100}, {0.3f, 103}}, 1.3f, 0.3f),
        0.8f, 0.06f);
    // Starts 0.1 s in and ends at 1.2 s, beneath bells that ring until 0.06 + 1.3 = 1.36 s, which
    // sets the length.
    Mix(out, Summon(), 0.35f, 0.1f);
    return out;
}
std::vector<float> RevealNightmare() {
    Osc boom;
    auto out = Render(
        0.9f, [&](float t) { return boom.Sine(Glide(t, 90, 38, 0.2f)) * Gate(t, 0.9f, 0.005f, 0.6f); });
    Mix(out, Bells({{0, 81}, {0.09f, 84}, {0.18f, 88}, {0.27f, 93}, {0.45f, 96}}, 1.4f, 0.32f, 0.4f), 0.7f,
        0.1f);
    return out;
}

// Energy spent on a generator: two bubbles popping upward.
std::vector<float> Generator() {
    Osc a, b;
    return Render(0.2f, [&](float t) {
        const float first = a.Sine(Glide(t, 320, 950, 0.025f)) * Gate(t, 0.08f, 0.003f, 0.05f);
        const float u = t - 0.07f;
        // The second bubble starts 10 ms before the first ends. Its oscillator is not stepped
        // before then, because at negative `u` the glide would run far outside its range.
        const float second =
            u >= 0 ? b.Sine(Glide(u, 480, 1400, 0.02f)) * Gate(u, 0.09f, 0.003f, 0.06f) : 0.0f;
        return first + second * 0.8f;
    });
}

// A chest: a soft knock as the lid opens, then a sparkle rising out of it.
std::vector<float> Chest() {
    Osc knock;
    auto out = Render(
        0.15f, [&](float t) { return knock.Sine(Glide(t, 160, 90, 0.04f)) * Gate(t, 0.15f, 0.003f, 0.1f); });
    Mix(out, Bells({{0, 84}, {0.05f, 88}, {0.1f, 91}, {0.15f, 96}, {0.2f, 100}}, 0.7f, 0.12f), 0.6f, 0.08f);
    return out;
}

// One row per effect: its public name and the recipe that renders it, before levelling.
struct EffectEntry {
    std::string_view name;
    std::vector<float> (*make)();
};
// The single source for both EffectNames and SynthesizeEffect, so a new row is enough to make an
// effect known to Audio. Lookup takes the first match, so names must be unique.
const EffectEntry kEffects[] = {
    {"hit", Hit},
    {"shot", Shot},
    {"coin", Coin},
    {"click", Click},
    {"death", Death},
    {"win", Win},
    {"lose", Lose},
    {"upgrade", Upgrade},
    {"summon", Summon},
    {"merge", Merge},
    {"hit_blade", HitBlade},
    {"tap", Tap},
    {"locked", Locked},
    {"card_level", CardLevel},
    {"reveal_normal", RevealNormal},
    {"reveal_rare", RevealRare},
    {"reveal_epic", RevealEpic},
    {"reveal_legendary", RevealLegendary},
    {"reveal_nightmare", RevealNightmare},
    {"generator", Generator},
    {"chest", Chest},
    {"coin_1", CoinN<0>},
    {"coin_2", CoinN<1>},
    {"coin_3", CoinN<2>},
    {"coin_4", CoinN<3>},
    {"coin_5", CoinN<4>},
    {"coin_6", CoinN<5>},
    {"coin_7", CoinN<6>},
    {"coin_8", CoinN<7>},
};

// The theme: eight bars at 120 beats a minute over C, Am, F, G (twice), a square lead, a
// triangle bass and a little noise percussion. 16 seconds, then it starts again.
std::vector<float> Theme() {
    constexpr float kBeat = 0.5f;
    constexpr float kEighth = kBeat / 2;
    constexpr int kBars = 8;
    // Negative, so it cannot be mistaken for a note in the lead table.
    constexpr int kSustain = -1;
    // Eight eighths per bar; kSustain holds the previous note.
    const int lead[kBars][8] = {
        {76, 79, 84, 79, 76, kSustain, 74, 76},       {72, 76, 81, 76, 72, kSustain, 71, 72},
        {69, 72, 77, 72, 81, kSustain, 79, 77},       {74, 79, 83, 79, 86, kSustain, 83, 79},
        {79, 76, 72, 76, 79, 84, kSustain, kSustain}, {81, 76, 72, 76, 81, 83, 84, kSustain},
        {84, 81, 77, 81, 84, kSustain, 81, 79},       {83, kSustain, 86, kSustain, 83, 81, 79, 74},
    };
    const int roots[kBars] = {48, 45, 41, 43, 48, 45, 41, 43};  // C3 A2 F2 G2
    // Semitones above the bar's root: 7 is the fifth, 12 the octave.
    const int bassSteps[8] = {0, 0, 7, 0, 0, 0, 7, 12};

    const float total = kBars * 4 * kBeat;
    std::vector<float> out(static_cast<size_t>(total * kSampleRate), 0.0f);
    // Adds one voice to the buffer, giving it time counted from its own start and dropping
    // whatever would pass the end. Voices sum, so the order they are added in does not matter
    // musically.
    auto add = [&](float start, float length, const std::function<float(float)>& voice) {
        size_t from = static_cast<size_t>(start * kSampleRate);
        size_t to = std::min(out.size(), static_cast<size_t>((start + length) * kSampleRate));
        for (size_t i = from; i < to; ++i) out[i] += voice(static_cast<float>(i - from) * kDt);
    };

    for (int bar = 0; bar < kBars; ++bar) {
        for (int step = 0; step < 8; ++step) {
            int note = lead[bar][step];
            // Already counted in the length of the note before it. A hold does not cross a bar
            // line, so one in a bar's first step would be silence.
            if (note == kSustain) continue;
            // In the fifth bar the 84 at step 5 is followed by two holds, so its length is 3
            // eighths: it starts at (4 * 8 + 5) * 0.25 = 9.25 s and lasts 0.75 s.
            int length = 1;
            while (step + length < 8 && lead[bar][step + length] == kSustain) ++length;
            float start = (bar * 8 + step) * kEighth, dur = length * kEighth;
            // Held by pointer because the closure's own copies are const and could not advance; a
            // new pair per note starts it from a clean phase and filter.
            auto osc = std::make_shared<Osc>();
            auto lp = std::make_shared<LowPass>();
            float hz = MidiToHz(note - 12);  // an octave down keeps the lead soft
            add(start, dur, [=](float t) {
                float vib = 1.0f + 0.004f * std::sin(kTwoPi * 5.0f * t);
                return (*lp)(osc->Square(hz * vib, 0.25f), 3200) * 0.16f * Gate(t, dur, 0.005f, 0.04f) *
                       (0.75f + 0.25f * Decay(t, 0.15f));
            });
        }
        for (int step = 0; step < 8; ++step) {
            float start = (bar * 8 + step) * kEighth;
            auto osc = std::make_shared<Osc>();
            float hz = MidiToHz(roots[bar] + bassSteps[step]);
            // The gate closes after 0.225 of the 0.25 s, so repeated bass notes are heard as
            // separate strokes.
            add(start, kEighth,
                [=](float t) { return osc->Triangle(hz) * 0.28f * Gate(t, kEighth * 0.9f, 0.003f, 0.03f); });
        }
        for (int beat = 0; beat < 4; ++beat) {
            float start = (bar * 4 + beat) * kBeat;
            // A falling low sine on the first and third beats, a burst of filtered noise on the
            // second and fourth.
            if (beat % 2 == 0) {
                auto osc = std::make_shared<Osc>();
                add(start, 0.18f, [=](float t) {
                    return osc->Sine(Glide(t, 110, 45, 0.03f)) * 0.45f * Decay(t, 0.06f) *
                           Gate(t, 0.18f, 0.001f, 0.03f);
                });
            } else {
                auto noise = std::make_shared<Noise>();
                auto lp = std::make_shared<LowPass>();
                add(start, 0.16f, [=](float t) {
                    return (*lp)(noise->Next(), 3000) * 0.22f * Decay(t, 0.045f) *
                           Gate(t, 0.16f, 0.001f, 0.03f);
                });
            }
            auto hat = std::make_shared<Noise>();
            auto hatLp = std::make_shared<LowPass>();
            // Half a beat after each beat, only what the 5000 Hz low-pass leaves out is kept,
            // giving a thin tick.
            add(start + kEighth, 0.05f, [=](float t) {
                float raw = hat->Next();
                return (raw - (*hatLp)(raw, 5000)) * 0.09f * Decay(t, 0.012f) *
                       Gate(t, 0.05f, 0.0005f, 0.01f);
            });
        }
    }
    // Soft limit: overlapping voices never clip.
    for (float& v : out) v = std::tanh(v * 1.2f) * 0.85f;
    // The voices' gates start and end at zero, so the buffer's end meets its beginning without a
    // click when the track loops.
    return out;
}

}  // namespace

// Built once on first use; the views point at string literals, so they and the returned reference
// stay valid for the whole run.
const std::vector<std::string_view>& EffectNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        for (const auto& e : kEffects) n.push_back(e.name);
        return n;
    }();
    return names;
}

// Clears `out` first, so an unknown name returns false with an empty buffer and not the samples of
// an earlier call.
bool SynthesizeEffect(std::string_view name, std::vector<float>& out) {
    out.clear();
    for (const auto& e : kEffects) {
        if (e.name == name) {
            out = e.make();
            Normalize(out, kEffectPeak);
            return true;
        }
    }
    return false;
}

// Audio treats each name here as a track to synthesise, so the list must match what
// SynthesizeMusic accepts.
const std::vector<std::string_view>& MusicNames() {
    static const std::vector<std::string_view> names = {"theme"};
    return names;
}

// The theme skips Normalize: its own limiter already keeps it within 0.85.
bool SynthesizeMusic(std::string_view name, std::vector<float>& out) {
    out.clear();
    if (name != "theme") return false;
    out = Theme();
    return true;
}

}  // namespace engine::Synth
