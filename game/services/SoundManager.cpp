/*
 * Decides whether music and effects may be heard and hands what passes to the engine's audio.
 * Music depends on permission, the advert hold and the background flag, which are kept apart; when
 * one changes, ApplyMusic works out the result afresh, so the end of one hold cannot resume music
 * that another still forbids. Effects are checked at the moment of the request, and cues add a
 * history per name that limits their rate and picks their sound.
 */
#include "game/services/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SoundDevice.h"
#include "engine/ui/ButtonTaps.h"
#include "game/services/CueTable.h"
#include "game/services/VnDataManager.h"
#include "game/services/VnManager.h"

#include <algorithm>

namespace Vornik::Toolbelt {

engine::Audio& SoundManager::Audio() const {
    return world().Service<engine::SoundDevice>().audio();
}

// A missing manager or data manager counts as permission; only an explicit "off" silences the
// music.
bool SoundManager::MusicAllowed() const {
    const VnManager* m = vnManager();
    if (m && !m->vnConfig.SoundMusic) return false;
    const VnDataManager* d = m ? m->dataManager() : nullptr;
    return !d || d->GetSoundMusic();
}

bool SoundManager::MusicHeard() const {
    return MusicAllowed() && !_heldByAdvert && !_inBackground;
}

void SoundManager::Start() {
    // Taps are answered here, once for every button, rather than by each feature.
    world().Service<engine::ButtonTaps>().onTap.AddListener(this, [this](bool taken) {
        if (VnManager* m = vnManager()) m->Cue(taken ? kTapCue : kLockedTapCue);
    });
    const VnManager* m = vnManager();
    if (m && m->vnConfig.SoundMusic && !m->vnConfig.Music.empty())
        PlayMusic(m->vnConfig.Music, m->vnConfig.MusicVolume);
}

// The source object exists once PlayMusic has found a song, so before that there is nothing to
// pause or resume.
void SoundManager::ApplyMusic() {
    if (!_audioSourceMusics) return;
    engine::Audio& a = Audio();
    if (MusicHeard())
        a.ResumeMusic();
    else
        a.PauseMusic();
}

void SoundManager::CheckStartStopMusic() {
    ApplyMusic();
}

void SoundManager::PauseMusic() {
    _heldByAdvert = true;
    ApplyMusic();
}

void SoundManager::UnPauseMusic() {
    _heldByAdvert = false;
    ApplyMusic();
}

void SoundManager::OnPause(bool paused) {
    _inBackground = paused;
    ApplyMusic();
}

void SoundManager::PlayMusic(const std::string& song, float volume) {
    const VnManager* m = vnManager();
    // The configuration flag stops the loop from being loaded at all, whereas the player's switch
    // only holds it, so that switching music on later can resume it.
    if (m && !m->vnConfig.SoundMusic) return;
    engine::Audio& a = Audio();
    if (!a.HasMusic(song)) {
        engine::Log::Warn("[SOUNDMANAGER] MUSIC NOT FOUND {}", song);
        return;
    }
    if (!_audioSourceMusics) _audioSourceMusics = world().CreateObject(kMusicSourceName, gameObject());
    // Held from the start when it may not be heard, rather than started and paused at once.
    a.PlayMusic(song, volume, !MusicHeard());
    ApplyMusic();
}

void SoundManager::StopMusic() {
    Audio().StopMusic();
}

bool SoundManager::EffectsAllowed() const {
    const VnManager* m = vnManager();
    if (m && !m->vnConfig.SoundEffect) return false;
    const VnDataManager* d = m ? m->dataManager() : nullptr;
    return !d || d->GetSoundEffect();
}

bool SoundManager::PlayEffect(std::string_view name, float volume) {
    if (!EffectsAllowed()) return false;
    return Audio().PlayEffect(name, volume);
}

// With burst 0.5 and minInterval 0.1, requests at 0, 0.05 and 0.2 s go like this: the first plays
// sounds[0]; the second is too soon and returns false, but still renews lastAsked and so keeps the
// burst alive; the third plays sounds[1]. Past the end of the list the last sound repeats, and a
// gap longer than the burst starts again at sounds[0].
bool SoundManager::PlayCue(const Cue& cue) {
    if (cue.sounds.empty() || !EffectsAllowed()) return false;
    CuePlayback& p = _cuePlaybacks[cue.name];
    const double now = world().time.unscaledTime;
    const bool inBurst = now - p.lastAsked <= cue.burst;
    p.lastAsked = now;
    if (!inBurst) p.step = 0;
    if (now - p.lastHeard < cue.minInterval) return false;
    p.lastHeard = now;
    const std::string& sound = cue.sounds[std::min(p.step, cue.sounds.size() - 1)];
    ++p.step;
    return Audio().PlayEffect(sound, cue.volume);
}

void SoundManager::CheckStartStopEffects() {
    if (!EffectsAllowed()) Audio().StopEffects();
}

}  // namespace Vornik::Toolbelt
