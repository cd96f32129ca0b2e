#pragma once
#include <string_view>
#include <vector>

namespace engine {

// The game's sounds, made from oscillators, noise and envelopes rather than shipped as files.
// Output is mono, -1..1, at kSampleRate. The same name always gives the same samples.
namespace Synth {

constexpr int kSampleRate = 44100;

// The effect names SynthesizeEffect knows, in a fixed order.
const std::vector<std::string_view>& EffectNames();

// False, with `out` left empty, for a name not in EffectNames().
bool SynthesizeEffect(std::string_view name, std::vector<float>& out);

// Names of the music loops SynthesizeMusic knows.
const std::vector<std::string_view>& MusicNames();
// A loop that repeats without a seam: it starts and ends in silence on the bar line.
bool SynthesizeMusic(std::string_view name, std::vector<float>& out);

}  // namespace Synth
}  // namespace engine
