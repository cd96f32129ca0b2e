/*
 * Checks the synthesised effects and music as raw samples, then drives the player through its
 * public calls under two driver setups. Measure reduces a buffer to loudness, peak and finiteness,
 * and the Synth tests put bounds on these. The Audio tests set or clear SDL_AUDIODRIVER before
 * Open, because the environment decides which driver is tried, and then compare return values with
 * the play counters and the music state.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace engine;

struct Level {
    float rms = 0, peak = 0;
    bool finite = true;
};

Level Measure(const std::vector<float>& s) {
    Level l;
    double sum = 0;
    for (float v : s) {
        // Tracked on its own because the peak cannot show a NaN: std::max keeps its first argument
        // when the comparison with NaN is false.
        l.finite = l.finite && std::isfinite(v);
        sum += double(v) * v;
        l.peak = std::max(l.peak, std::fabs(v));
    }
    l.rms = s.empty() ? 0 : static_cast<float>(std::sqrt(sum / s.size()));
    return l;
}

TEST(Synth, EveryEffectIsAudibleShortAndInRange) {
    EXPECT_GE(Synth::EffectNames().size(), 10u);
    for (std::string_view name : Synth::EffectNames()) {
        std::vector<float> samples;
        ASSERT_TRUE(Synth::SynthesizeEffect(name, samples)) << name;
        Level l = Measure(samples);
        EXPECT_TRUE(l.finite) << name;
        EXPECT_GT(l.rms, 0.03f) << name;
        EXPECT_LE(l.peak, 1.0f) << name;
        EXPECT_LT(samples.size(), size_t{Synth::kSampleRate} * 2) << name << " should be short";
        EXPECT_LT(std::fabs(samples.back()), 0.01f) << name << " ends without a click";
        EXPECT_LT(std::fabs(samples.front()), 0.01f) << name << " starts without a click";
    }
    // Filled beforehand, so the check below proves that a refused name empties the buffer instead
    // of leaving old samples in it.
    std::vector<float> samples{1, 2};
    EXPECT_FALSE(Synth::SynthesizeEffect("kazoo", samples));
    EXPECT_TRUE(samples.empty());
}

TEST(Synth, ThemeLoopsWithoutASeam) {
    std::vector<float> theme;
    ASSERT_TRUE(Synth::SynthesizeMusic("theme", theme));
    // With four beats to a bar, 32 beats of half a second make 16 seconds.
    EXPECT_EQ(theme.size(), size_t{Synth::kSampleRate} * 16) << "eight bars at 120 beats a minute";
    Level l = Measure(theme);
    EXPECT_TRUE(l.finite);
    EXPECT_GT(l.rms, 0.05f);
    EXPECT_LT(l.peak, 1.0f);
    // When looping, the last sample is followed by the first, so their difference is the jump
    // heard at the seam.
    EXPECT_LT(std::fabs(theme.front() - theme.back()), 0.02f);
    std::vector<float> again;
    Synth::SynthesizeMusic("theme", again);
    EXPECT_EQ(theme, again) << "the same every time";
}

// Open and play through the dummy driver; every call must also keep its bookkeeping.
TEST(Audio, PlaysUnderTheDummyDriver) {
    // A driver named in the environment wins over the one Open(true) would pick, as the next test
    // shows.
    unsetenv("SDL_AUDIODRIVER");
    Audio audio;
    ASSERT_TRUE(audio.Open(true));
    EXPECT_FALSE(audio.IsSilent());
    EXPECT_TRUE(audio.PlayEffect("hit"));
    EXPECT_TRUE(audio.PlayEffect("hit", 0.3f));
    EXPECT_TRUE(audio.PlayEffect("coin"));
    EXPECT_FALSE(audio.PlayEffect("kazoo"));
    EXPECT_EQ(audio.EffectPlays("hit"), 2);
    // Two hits and one coin; the refused name is not counted.
    EXPECT_EQ(audio.TotalEffectPlays(), 3);

    EXPECT_TRUE(audio.PlayMusic("theme", 0.5f));
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.WaitForMusic();
    EXPECT_FALSE(audio.IsMusicLoaded()) << "nobody hears the dummy driver: the theme is not synthesised";
    audio.PauseMusic();
    EXPECT_TRUE(audio.IsMusicPaused());
    EXPECT_TRUE(audio.PlayMusic("theme"));  // the same track: resumes, does not restart
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.MusicStarts(), 1);
    EXPECT_FALSE(audio.PlayMusic("opera"));
    EXPECT_EQ(audio.MusicName(), "theme") << "an unknown track leaves the music as it was";
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_TRUE(audio.MusicName().empty());
}

TEST(Audio, WithoutADeviceItRunsSilentAndStillCounts) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Audio audio;
    EXPECT_FALSE(audio.Open(true)) << "the chosen driver is kept, and fails";
    // Cleared at once so that later tests in the same process do not inherit the bad driver.
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(audio.IsOpen());
    EXPECT_TRUE(audio.IsSilent());
    audio.SetMuted(true);
    // Neither the missing device nor muting makes a known effect fail or go uncounted.
    EXPECT_TRUE(audio.PlayEffect("upgrade"));
    EXPECT_TRUE(audio.PlayEffect("merge"));
    EXPECT_EQ(audio.EffectPlays("upgrade"), 1);
    EXPECT_EQ(audio.TotalEffectPlays(), 2);
    EXPECT_TRUE(audio.PlayMusic());
    audio.PauseMusic();
    EXPECT_TRUE(audio.IsMusicPaused());
    audio.ResumeMusic();
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.SetMusicVolume(2);
    EXPECT_EQ(audio.MusicVolume(), 1) << "volumes are clamped to 0..1";
    audio.ResetCounters();
    EXPECT_EQ(audio.TotalEffectPlays(), 0);
    EXPECT_FALSE(audio.LoadEffect("boom", "/no/such/boom.wav"));
    EXPECT_FALSE(audio.HasEffect("boom"));
}

}  // namespace
