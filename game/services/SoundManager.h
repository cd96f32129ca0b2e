#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/services/BaseManager.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class Audio;
class GameObject;
}  // namespace engine

namespace Vornik::Toolbelt {

struct Cue;

// The music loop and the sound effects, through the engine's audio. Music plays only while the
// configuration's SoundMusic flag and the player's music switch are both on, and not while an
// advert holds it or the application is in the background; effects only while SoundEffect and the
// player's switch are on.
class SoundManager : public BaseManager {
public:
    static constexpr const char* kMusicSourceName = "AudioSourceMusics";
    static constexpr const char* kTapCue = "button.tap";
    static constexpr const char* kLockedTapCue = "button.locked";

    // Pauses or resumes the music at once to match the player's switch (after a toggle).
    void CheckStartStopMusic();
    // An advert holds the music: paused until UnPauseMusic. UnPauseMusic resumes it only if the
    // player's switch allows music, so an advert never turns switched-off music back on.
    void PauseMusic();
    void UnPauseMusic();
    // Starts the named loop (first call creates the music source object); logs
    // "[SOUNDMANAGER] MUSIC NOT FOUND <name>" when there is no such music.
    void PlayMusic(const std::string& song, float volume = 1);
    void StopMusic();
    // Plays a short effect by name ("click", "coin"...); false when effects are off or unknown.
    bool PlayEffect(std::string_view name, float volume = 1);
    // A cue's sound, within its rate limit; a run of requests inside its burst walks up its sounds.
    // False when effects are off, the cue has no sound, or it came too soon.
    bool PlayCue(const Cue& cue);
    // Effects may be heard now: the configuration's flag and the player's switch are both on.
    bool EffectsAllowed() const;
    // The player switched effects off: those still sounding stop at once.
    void CheckStartStopEffects();

    // Music may be heard now.
    bool MusicAllowed() const;
    // Allowed, and neither held by an advert nor in the background.
    bool MusicHeard() const;

    void Start() override;
    void OnPause(bool paused) override;

private:
    engine::Audio& Audio() const;
    void ApplyMusic();

    engine::Ref<engine::GameObject> _audioSourceMusics;
    struct CuePlayback {
        double lastHeard = -1e9;  // real seconds
        double lastAsked = -1e9;  // real seconds
        size_t step = 0;          // next sound of the burst
    };
    std::unordered_map<std::string, CuePlayback> _cuePlaybacks;
    bool _heldByAdvert = false;
    bool _inBackground = false;
};

}  // namespace Vornik::Toolbelt
