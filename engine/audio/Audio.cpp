#include "engine/audio/Audio.h"

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/platform/BackgroundJob.h"
#include "engine/platform/StderrCapture.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

namespace engine {
namespace {

constexpr int kChannels = 16;       // effects heard at once; a new one beyond takes the oldest's place
constexpr int kDeviceChunk = 1024;  // samples per device buffer: ~23 ms of latency
// The dummy driver's thread sleeps a buffer at a time, and closing the device waits out that sleep
// and then two buffers more: with 256 samples a headless run still spent 10 to 15 ms at exit; with
// 64 the wait is about 3 ms, and the thread's wakes cost some 2 % of a core while a run lasts.
constexpr int kDummyDeviceChunk = 64;

int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int16_t ToPcm(float v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// Mono samples as interleaved 16-bit stereo, the format the mixer is opened with.
std::vector<uint8_t> StereoPcm(const std::vector<float>& mono) {
    std::vector<uint8_t> bytes(mono.size() * 4);
    for (size_t i = 0; i < mono.size(); ++i) {
        int16_t s = ToPcm(mono[i]);
        std::memcpy(&bytes[i * 4], &s, 2);
        std::memcpy(&bytes[i * 4 + 2], &s, 2);
    }
    return bytes;
}

// A complete mono 16-bit WAV file in memory: the mixer plays music from files, not raw samples.
std::vector<uint8_t> WavFile(const std::vector<float>& mono) {
    auto put32 = [](std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [](std::vector<uint8_t>& b, uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    uint32_t dataBytes = static_cast<uint32_t>(mono.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, Synth::kSampleRate);
    put32(b, Synth::kSampleRate * 2);
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (float v : mono) put16(b, static_cast<uint16_t>(ToPcm(v)));
    return b;
}

}  // namespace

struct Audio::Impl {
    bool open = false;
    bool device = false;
    bool heard = false;  // a device that plays somewhere: not SDL's dummy driver
    bool audioStarted = false;

    struct Effect {
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> pcm;  // owned here: a chunk made with Mix_QuickLoad_RAW borrows it
    };
    // The synthesised effects take tens of milliseconds to make: they are made off the frame when a
    // heard device opens, and handed to the mixer at the first play after they are ready. Effects
    // asked for before then are counted and not heard.
    std::unique_ptr<BackgroundJob> effectsJob;
    std::shared_ptr<std::map<std::string, std::vector<uint8_t>>> madeEffects;
    void CollectEffects();
    std::map<std::string, Effect, std::less<>> effects;
    struct Music {
        Mix_Music* music = nullptr;
        std::vector<uint8_t> file;  // the in-memory WAV a synthesised track plays from
        std::string path;           // or the file it was loaded from
        bool synthesised = false;
        // Synthesis in the background, into `made`; `file` takes it once the job is done.
        std::unique_ptr<BackgroundJob> job;
        std::shared_ptr<std::vector<uint8_t>> made;
    };
    std::map<std::string, Music, std::less<>> musics;

    std::string musicName;
    bool musicPaused = false;
    float musicPlayVolume = 1;
    float effectsVolume = 1, musicVolume = 1;
    bool muted = false;

    std::map<std::string, int, std::less<>> plays;
    int totalPlays = 0;
    int musicStarts = 0;
    std::set<std::string, std::less<>> warnedUnknown;

    void FreeEffect(Effect& e) {
        if (e.chunk) Mix_FreeChunk(e.chunk);
        e.chunk = nullptr;
    }
    void FreeMusic(Music& m) {
        if (m.music) Mix_FreeMusic(m.music);
        m.music = nullptr;
    }
    void ApplyMusicVolume() {
        if (device) Mix_VolumeMusic(muted ? 0 : MixVolume(musicVolume * musicPlayVolume));
    }
    // `start`: begin synthesising a track not made yet (else only report).
    bool Ready(const std::string& name, Music& m, bool start = true);

    // The synthesised sounds are known before any device opens, so a silent Audio counts them.
    Impl() {
        for (std::string_view name : Synth::MusicNames()) musics[std::string(name)].synthesised = true;
        for (std::string_view name : Synth::EffectNames()) effects[std::string(name)];
    }
};

void Audio::Impl::CollectEffects() {
    if (!effectsJob || !effectsJob->Poll()) return;
    for (auto& [name, pcm] : *madeEffects) {
        auto it = effects.find(name);
        // An effect loaded from a file meanwhile keeps the file's sound.
        if (it == effects.end() || it->second.chunk) continue;
        it->second.pcm = std::move(pcm);
        it->second.chunk =
            Mix_QuickLoad_RAW(it->second.pcm.data(), static_cast<Uint32>(it->second.pcm.size()));
    }
    effectsJob.reset();
    madeEffects.reset();
}

// Makes the mixer's music for a track. A synthesised one takes a good part of a second of work:
// the first ask starts it in the background and answers false; Poll plays it once it is made.
// Where nothing is heard it is never made.
bool Audio::Impl::Ready(const std::string& name, Music& m, bool start) {
    if (!device || m.music) return device;
    if (m.synthesised) {
        if (!heard) return false;
        if (m.file.empty()) {
            if (!m.job) {
                if (!start) return false;
                m.job = std::make_unique<BackgroundJob>();
                m.made = std::make_shared<std::vector<uint8_t>>();
                m.job->Start([track = name, out = m.made] {
                    std::vector<float> samples;
                    Synth::SynthesizeMusic(track, samples);
                    *out = WavFile(samples);
                });
            }
            if (!m.job->Poll()) return false;
            m.file = std::move(*m.made);
            m.made.reset();
        }
        m.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(m.file.data(), static_cast<int>(m.file.size())), 1);
    } else {
        m.music = Mix_LoadMUS(m.path.c_str());
    }
    if (!m.music) Log::Warn("audio: cannot play music {}: {}", name, Mix_GetError());
    return m.music != nullptr;
}

Audio::Audio() : _impl(std::make_unique<Impl>()) {}
Audio::~Audio() {
    Close();
}

bool Audio::Open(bool headless) {
    Close();
    Impl& m = *_impl;
    m.open = true;

    // Only when nobody chose a driver: a developer may want to hear a headless run.
    if (headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The sound library's own complaints (a machine without a sound card) go to the log file; the
    // terminal gets the game's one-line warning below.
    StderrCapture capture;
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    const char* chosen = started ? SDL_GetCurrentAudioDriver() : nullptr;
    const int chunk = chosen && std::strcmp(chosen, "dummy") == 0 ? kDummyDeviceChunk : kDeviceChunk;
    const bool device =
        started && Mix_OpenAudioDevice(Synth::kSampleRate, AUDIO_S16SYS, 2, chunk, nullptr, 0) == 0;
    if (const std::string said = capture.Finish(); !said.empty())
        Log::Debug("audio: the sound library said:\n{}", said);
    if (!started) {
        Log::Warn("audio: no sound ({}); the game runs silent", SDL_GetError());
        return false;
    }
    m.audioStarted = true;
    if (!device) {
        Log::Warn("audio: no sound device ({}); the game runs silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m.audioStarted = false;
        return false;
    }
    m.device = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    m.heard = !(driver && std::strcmp(driver, "dummy") == 0);
    Mix_AllocateChannels(kChannels);
    // Nobody hears the dummy driver: making the effects would only cost time.
    if (m.heard) {
        m.madeEffects = std::make_shared<std::map<std::string, std::vector<uint8_t>>>();
        m.effectsJob = std::make_unique<BackgroundJob>();
        m.effectsJob->Start([out = m.madeEffects] {
            for (std::string_view name : Synth::EffectNames()) {
                std::vector<float> samples;
                if (Synth::SynthesizeEffect(name, samples)) (*out)[std::string(name)] = StereoPcm(samples);
            }
        });
    }
    m.ApplyMusicVolume();
    Log::Info("audio: {} ({} effects)", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?",
              m.effects.size());
    return true;
}

void Audio::Close() {
    Impl& m = *_impl;
    if (m.device) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
    for (auto& [name, effect] : m.effects) m.FreeEffect(effect);
    for (auto& [name, music] : m.musics) m.FreeMusic(music);
    if (m.device) Mix_CloseAudio();
    if (m.audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _impl = std::make_unique<Impl>();
}

void Audio::Poll() {
    Impl& m = *_impl;
    if (m.device) m.CollectEffects();
    if (!m.device || m.musicName.empty()) return;
    auto it = m.musics.find(m.musicName);
    if (it == m.musics.end() || it->second.music) return;
    // Held (music switched off, an advert): not even made until it is wanted.
    if (!it->second.job && (m.musicPaused || !it->second.synthesised)) return;
    if (!m.Ready(m.musicName, it->second)) return;
    // Paused meanwhile (the player switched music off, an advert): it starts when resumed.
    if (m.musicPaused) return;
    Mix_PlayMusic(it->second.music, -1);
    m.ApplyMusicVolume();
}

void Audio::WaitForMusic() {
    for (auto& [name, music] : _impl->musics)
        if (music.job) music.job->Wait();
    Poll();
}

bool Audio::IsMusicLoaded() const {
    auto it = _impl->musics.find(_impl->musicName);
    return it != _impl->musics.end() && it->second.music;
}

bool Audio::IsOpen() const {
    return _impl->open;
}
bool Audio::IsSilent() const {
    return !_impl->device;
}

bool Audio::LoadEffect(const std::string& name, const std::string& path) {
    Impl& m = *_impl;
    if (!m.device) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            Log::Warn("audio: effect {} not found: {}", name, path);
            return false;
        }
        m.effects[name];
        return true;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Warn("audio: cannot load effect {} from {}: {}", name, path, Mix_GetError());
        return false;
    }
    auto& effect = m.effects[name];
    m.FreeEffect(effect);
    effect.pcm.clear();
    effect.chunk = chunk;
    return true;
}

bool Audio::LoadMusic(const std::string& name, const std::string& path) {
    Impl& m = *_impl;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Warn("audio: music {} not found: {}", name, path);
        return false;
    }
    if (m.musicName == name) StopMusic();
    auto& music = m.musics[name];
    m.FreeMusic(music);
    music = {};
    music.path = path;
    if (m.device) {
        music.music = Mix_LoadMUS(path.c_str());
        if (!music.music) {
            Log::Warn("audio: cannot load music {} from {}: {}", name, path, Mix_GetError());
            m.musics.erase(name);
            return false;
        }
    }
    return true;
}

bool Audio::HasEffect(std::string_view name) const {
    return _impl->effects.count(name) > 0;
}
bool Audio::HasMusic(std::string_view name) const {
    return _impl->musics.count(name) > 0;
}

bool Audio::PlayEffect(std::string_view name, float volume) {
    Impl& m = *_impl;
    auto it = m.effects.find(name);
    if (it == m.effects.end()) {
        if (m.warnedUnknown.emplace(name).second) Log::Warn("audio: no effect named \"{}\"", name);
        return false;
    }
    auto counted = m.plays.find(name);
    if (counted == m.plays.end()) counted = m.plays.emplace(std::string(name), 0).first;
    ++counted->second;
    ++m.totalPlays;

    float v = m.muted ? 0.0f : m.effectsVolume * std::clamp(volume, 0.0f, 1.0f);
    if (m.device) m.CollectEffects();
    if (!m.device || !it->second.chunk || v <= 0) return true;
    // Set the volume on a channel before it starts, so no sample plays at a stale volume.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) channel = Mix_GroupOldest(-1);
    if (channel < 0) return true;
    Mix_Volume(channel, MixVolume(v));
    Mix_PlayChannel(channel, it->second.chunk, 0);
    return true;
}

bool Audio::PlayMusic(std::string_view name, float volume, bool paused) {
    Impl& m = *_impl;
    auto it = m.musics.find(name);
    if (it == m.musics.end()) {
        if (m.warnedUnknown.emplace(name).second) Log::Warn("audio: no music named \"{}\"", name);
        return false;
    }
    m.musicPlayVolume = std::clamp(volume, 0.0f, 1.0f);
    if (m.musicName == name) {
        if (paused)
            PauseMusic();
        else if (m.musicPaused)
            ResumeMusic();
        m.ApplyMusicVolume();
        return true;
    }
    StopMusic();
    m.musicName = std::string(name);
    m.musicPaused = paused;
    ++m.musicStarts;
    m.ApplyMusicVolume();
    // A track still to be made is started at the end of the frame, and not while the music is held.
    if (!paused && m.Ready(m.musicName, it->second, false)) Mix_PlayMusic(it->second.music, -1);
    return true;
}

void Audio::PauseMusic() {
    Impl& m = *_impl;
    if (m.musicName.empty() || m.musicPaused) return;
    m.musicPaused = true;
    if (m.device) Mix_PauseMusic();
}

void Audio::ResumeMusic() {
    Impl& m = *_impl;
    if (m.musicName.empty() || !m.musicPaused) return;
    m.musicPaused = false;
    if (!m.device) return;
    // A track made while paused has not been started yet.
    auto it = m.musics.find(m.musicName);
    if (it != m.musics.end() && it->second.music && !Mix_PlayingMusic()) {
        Mix_PlayMusic(it->second.music, -1);
        m.ApplyMusicVolume();
        return;
    }
    Mix_ResumeMusic();
}

void Audio::StopMusic() {
    Impl& m = *_impl;
    if (m.device) Mix_HaltMusic();
    m.musicName.clear();
    m.musicPaused = false;
}

bool Audio::IsMusicPlaying() const {
    return !_impl->musicName.empty() && !_impl->musicPaused;
}
bool Audio::IsMusicPaused() const {
    return !_impl->musicName.empty() && _impl->musicPaused;
}
const std::string& Audio::MusicName() const {
    return _impl->musicName;
}

void Audio::StopEffects() {
    if (_impl->device) Mix_HaltChannel(-1);
}

void Audio::SetEffectsVolume(float volume) {
    _impl->effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}
void Audio::SetMusicVolume(float volume) {
    _impl->musicVolume = std::clamp(volume, 0.0f, 1.0f);
    _impl->ApplyMusicVolume();
}
float Audio::EffectsVolume() const {
    return _impl->effectsVolume;
}
float Audio::MusicVolume() const {
    return _impl->musicVolume;
}

void Audio::SetMuted(bool muted) {
    Impl& m = *_impl;
    m.muted = muted;
    m.ApplyMusicVolume();
    if (m.device && muted) Mix_Volume(-1, 0);  // effects already sounding fall silent too
}
bool Audio::IsMuted() const {
    return _impl->muted;
}

int Audio::EffectPlays(std::string_view name) const {
    auto it = _impl->plays.find(name);
    return it == _impl->plays.end() ? 0 : it->second;
}
int Audio::TotalEffectPlays() const {
    return _impl->totalPlays;
}
int Audio::MusicStarts() const {
    return _impl->musicStarts;
}
void Audio::ResetCounters() {
    _impl->plays.clear();
    _impl->totalPlays = 0;
    _impl->musicStarts = 0;
}

}  // namespace engine
