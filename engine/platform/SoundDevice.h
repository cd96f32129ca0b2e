#pragma once
#include "engine/audio/Audio.h"
#include "engine/core/World.h"

namespace engine {

// The world's sound output, so components reach one Audio as a service. The program opens it
// (a device, or silence when there is none); until then it is silent but keeps its bookkeeping,
// which is what tests read.
class SoundDevice : public WorldService {
public:
    explicit SoundDevice(World&) {}

    bool Open(bool headless) { return _audio.Open(headless); }
    Audio& audio() { return _audio; }
    // Music synthesised in the background starts once it is ready.
    void EndOfFrame(World&) override { _audio.Poll(); }

private:
    Audio _audio;
};

}  // namespace engine
