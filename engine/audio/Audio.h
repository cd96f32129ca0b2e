#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Sound effects and one music track at a time, on SDL2_mixer. Without a sound device the Audio
// runs silent: every call still does its bookkeeping (what was asked to play, whether music is
// playing or paused), so the game and its tests behave the same with or without sound.
class Audio {
public:
    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the sound device; headless runs use SDL's dummy driver unless SDL_AUDIODRIVER names
    // another. Returns whether a device opened. Without one a warning is logged and the Audio
    // stays usable, silent.
    bool Open(bool headless);
    void Close();
    bool IsOpen() const;    // Open was called (with or without a device)
    bool IsSilent() const;  // no device: nothing is heard
    // Takes in the effects and the music synthesised in the background (starting the music if it
    // is still wanted); the program calls it once a frame. The effects are made off the frame when a
    // heard device opens; one asked for before they are ready is counted, not heard. A synthesised track is
    // made off the frame the first time it is asked for (and never without a device that is heard), so it
    // starts a moment after.
    void Poll();
    // Blocks until background synthesis has finished (tests, tools).
    void WaitForMusic();
    // Whether the current track's sound is in the mixer (false while it is being made, and
    // always where nothing is heard).
    bool IsMusicLoaded() const;

    // The synthesised effects ("hit", "shot", "coin", "click", "death", "win", "lose",
    // "upgrade", "summon", "merge") are always there; files may add more or replace them.
    // False (logged) when the file cannot be read; silent, a file that exists is accepted unread.
    bool LoadEffect(const std::string& name, const std::string& path);
    bool LoadMusic(const std::string& name, const std::string& path);
    bool HasEffect(std::string_view name) const;
    bool HasMusic(std::string_view name) const;

    // `volume` 0..1 scales this play on top of the effects volume. False for an unknown name
    // (logged once per name), which is not counted.
    bool PlayEffect(std::string_view name, float volume = 1);

    // Loops the named music ("theme" is synthesised). Asking for the music already on resumes it
    // if paused and only changes its volume otherwise. False for an unknown name. `paused` makes it
    // the current track without a sample of it reaching the device until ResumeMusic: starting and
    // pausing at once would let the mixer's thread play a buffer of it in between.
    bool PlayMusic(std::string_view name = "theme", float volume = 1, bool paused = false);
    void PauseMusic();
    void ResumeMusic();
    void StopMusic();
    bool IsMusicPlaying() const;  // started, not paused, not stopped
    bool IsMusicPaused() const;
    const std::string& MusicName() const;  // empty when stopped

    // Cuts every effect sounding now; the music plays on.
    void StopEffects();

    void SetEffectsVolume(float volume);  // 0..1
    void SetMusicVolume(float volume);    // 0..1
    float EffectsVolume() const;
    float MusicVolume() const;
    // Silences everything without stopping it: music keeps its place, counters keep counting.
    void SetMuted(bool muted);
    bool IsMuted() const;

    // What the game asked for since Open or ResetCounters, heard or not.
    int EffectPlays(std::string_view name) const;
    int TotalEffectPlays() const;
    int MusicStarts() const;
    void ResetCounters();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
