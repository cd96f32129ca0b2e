// What a fight sounds like, recorded: SDL's disk audio driver writes the mixed output to a file
// instead of a speaker, so the test hears what a player would through the real binary.
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The device the game opens: 44.1 kHz, 16-bit, stereo.
constexpr int kValuesPerSecond = 44100 * 2;
// Louder than the dither of silence: an effect or the music is playing.
constexpr int kAudible = 200;

struct Recording {
    int exitCode = -1;
    std::vector<int16_t> samples;
    json haptics;   // the driver's count of what was felt
    json settings;  // the switches as the game read them
    int AudibleValues() const {
        int n = 0;
        for (int16_t s : samples) n += s > kAudible || s < -kAudible;
        return n;
    }
};

// Music off (so only effects can be heard) and the effects switch as asked, both stored before the
// game starts, as a player's earlier choice is (a tap on the settings panel would itself make a
// sound before the switch takes effect); then a fight of twenty seconds in steps, with short real
// pauses between them so the mixer, which runs in real time, plays each step's sounds out.
Recording RecordFight(bool soundOn) {
    testsupport::TempDir data;
    const std::string raw = data.Str() + "/mix.raw";
    for (const std::string& set :
         {std::string("SOUNDMUSIC1 0"), std::string("SOUNDEFFECT1 ") + (soundOn ? "1" : "0")})
        EXPECT_EQ(testsupport::RunVornik("store set " + set + " --int --data " + data.Str()).code, 0) << set;
    auto line = [](const json& j) { return "echo '" + j.dump() + "'; "; };
    std::string script;
    for (int i = 0; i < 4; ++i) script += line({{"cmd", "advance"}, {"seconds", 5}}) + "sleep 0.3; ";
    script += "sleep 0.5; " + line({{"cmd", "haptics"}}) + line({{"cmd", "state"}}) + line({{"cmd", "quit"}});

    const std::string cmd = "{ " + script + "} | SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw + " " +
                            testsupport::VornikBinary() + " --driver --seed 3 --data " + data.Str() + " >" +
                            data.Str() + "/replies 2>/dev/null";
    Recording r;
    r.exitCode = std::system(cmd.c_str());
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    r.samples.resize(bytes.size() / 2);
    for (size_t i = 0; i < r.samples.size(); ++i)
        r.samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                            (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));

    std::ifstream replies(data.Str() + "/replies");
    std::string reply;
    while (std::getline(replies, reply)) {
        const json j = json::parse(reply, nullptr, false);
        EXPECT_TRUE(j.is_object() && j.value("ok", false)) << reply;
        if (j.is_object() && j.contains("haptics")) r.haptics = j["haptics"];
        if (j.is_object() && j.contains("settings")) r.settings = j["settings"];
    }
    return r;
}

TEST(SoundSessionTest, AFightIsHeardWithSoundOnAndSilentWithItOff) {
    const Recording on = RecordFight(true);
    ASSERT_EQ(on.exitCode, 0);
    EXPECT_EQ(on.settings.value("music", true), false) << on.settings.dump();
    // The recording spans the whole session's real time, so it is never empty.
    ASSERT_GT(on.samples.size(), static_cast<size_t>(kValuesPerSecond));
    // Hits, deaths and coins over the pauses: well over a tenth of a second of sound. How much more
    // depends on how the fight's frames fall against the mixer's real time (a slow build overlaps
    // fewer effects), so only presence is asked for.
    EXPECT_GT(on.AudibleValues(), kValuesPerSecond / 10);
    // The same fight is felt: light buzzes on hits, a stronger one for the streaks and the level won.
    EXPECT_GT(on.haptics.value("counts", json::object()).value("LightImpact", 0), 0) << on.haptics.dump();
    EXPECT_GT(on.haptics.value("counts", json::object()).value("MediumImpact", 0), 0) << on.haptics.dump();

    const Recording off = RecordFight(false);
    ASSERT_EQ(off.exitCode, 0);
    EXPECT_EQ(off.settings.value("sound", true), false) << off.settings.dump();
    ASSERT_GT(off.samples.size(), static_cast<size_t>(kValuesPerSecond));
    EXPECT_EQ(off.AudibleValues(), 0) << "the same fight with the Sound switch off makes no sound at all";
}

}  // namespace
