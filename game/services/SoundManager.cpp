#include "game/services/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/SoundDevice.h"
#include "game/services/VnDataManager.h"
#include "game/services/VnManager.h"

namespace Vornik::Toolbelt {

engine::Audio& SoundManager::Audio() const {
    return world().Service<engine::SoundDevice>().audio();
}

bool SoundManager::MusicAllowed() const {
    const VnManager* m = vnManager();
    if (m && !m->vnConfig.SoundMusic) return false;
    const VnDataManager* d = m ? m->dataManager() : nullptr;
    return !d || d->GetSoundMusic();
}

void SoundManager::Start() {
    const VnManager* m = vnManager();
    if (m && m->vnConfig.SoundMusic && !m->vnConfig.Music.empty())
        PlayMusic(m->vnConfig.Music, m->vnConfig.MusicVolume);
}

void SoundManager::ApplyMusic() {
    if (!_audioSourceMusics) return;
    engine::Audio& a = Audio();
    if (MusicAllowed() && !_heldByAdvert && !_inBackground)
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
    if (m && !m->vnConfig.SoundMusic) return;
    engine::Audio& a = Audio();
    if (!a.HasMusic(song)) {
        engine::Log::Warn("[SOUNDMANAGER] MUSIC NOT FOUND {}", song);
        return;
    }
    if (!_audioSourceMusics) _audioSourceMusics = world().CreateObject(kMusicSourceName, gameObject());
    a.PlayMusic(song, volume);
    ApplyMusic();
}

void SoundManager::StopMusic() {
    Audio().StopMusic();
}

bool SoundManager::PlayEffect(std::string_view name, float volume) {
    const VnManager* m = vnManager();
    if (m && !m->vnConfig.SoundEffect) return false;
    const VnDataManager* d = m ? m->dataManager() : nullptr;
    if (d && !d->GetSoundEffect()) return false;
    return Audio().PlayEffect(name, volume);
}

}  // namespace Vornik::Toolbelt
