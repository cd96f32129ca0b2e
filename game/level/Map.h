#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/framework/VnBehaviour.h"

#include <string>
#include <vector>

namespace Vornik {

class MapChunk;
class MenuGame;
class MapStep;
class Zombie;

// One playable level. The fighters never move along x: the map slides its ground (three chunks,
// recycled one by one as they pass) and the path carrying the steps toward −x, at a speed the
// fighters ask for through ChangeSpeed. It lists the steps in x order, marks the last one, counts
// the level's enemies for the HUD bar and declares the win once enough steps are cleared.
class Map : public VnBehaviour {
public:
    // Zombie kinds that spawners pick from.
    std::vector<engine::TemplateRef> zombiesTypes;
    // Empty for an ordinary level; the challenge's key on a challenge map (its progress is saved
    // under "Level" + key, and winning it does not advance the player's level).
    std::string challengerKey;

    // The chunk under the fighters. Transient effects are parented to it so they scroll away.
    MapChunk* presentMapChunk() const;
    // Asks for the ground speed _baseChunkSpeed × ratio, reached over kSpeedChangeDuration. The same
    // ratio asked again (the movers ask every frame) neither restarts nor disturbs a transition.
    void ChangeSpeed(float moveSpeedRatio);
    // Called by a step when it becomes cleared.
    void NotifyStepCleared();
    // The level's kill progress, 1 − remaining / total (0/0 reads as 0: a level with no counted
    // zombie shows an empty bar rather than a NaN).
    float GetRemainingEnemiesRatio() const;

    // Read-outs for the HUD, the driver and tests.
    float currentSpeed() const { return _currentSpeed; }
    float baseChunkSpeed() const { return _baseChunkSpeed; }
    // The ratio of the last accepted ChangeSpeed, kNoSpeedRequest before the first.
    float speedRatio() const { return targetedSpeedRatio; }
    int nbStepToClear() const { return _nbStepToClear; }
    int currentNbOfStepsCleared() const { return _currentNbOfStepsCleared; }
    int nbEnemiesTotalToKill() const { return _nbEnemiesTotalToKill; }
    int nbEnemiesRemaining() const { return _nbEnemiesRemaining; }
    const std::vector<engine::Ref<MapStep>>& listMapSteps() const { return _listMapSteps; }
    MapStep* lastStep() const;
    MapChunk* pastMapChunk() const;
    MapChunk* futurMapChunk() const;
    engine::GameObject* path() const { return _path.Get(); }

    static constexpr float kNoSpeedRequest = -999;
    static constexpr float kSpeedChangeDuration = 0.3f;

    bool hasFirstFrameBeenSkiped = false;
    float targetedSpeedRatio = kNoSpeedRequest;

    void Wake() override;
    void Start() override;
    void OnTextsChanged() override;
    // The HUD's level caption: the player's level, or during a challenge its name and level.
    void WriteLevelCaption();
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void InstantiateChunks();
    void InitListMapSteps();
    void ComputeLastStep();
    void ComputeNbEnnemies();
    void TryUpdateProgressBar(bool force);
    void UnlockTabs();
    void UpdateChunkReferences();
    void DecrementNbZombies();
    MapChunk* SpawnChunk(engine::Vec3 position);
    float ChunkLength() const;
    MenuGame* Hud() const;

    engine::TemplateRef _chunkToGenerate;
    float _spawnOffset = 0;
    float _baseChunkSpeed = 4;
    int _nbStepToClear = 3;
    float _currentSpeed = 4;
    // The object carrying the steps; it rides the ground at the chunks' speed.
    engine::Ref<engine::GameObject> _path;

    engine::Ref<MapChunk> _presentChunk;
    engine::Ref<MapChunk> _futurChunk;
    engine::Ref<MapChunk> _pastChunk;
    int _currentNbOfStepsCleared = 0;
    std::vector<engine::Ref<MapStep>> _listMapSteps;
    engine::Ref<MapStep> _lastStep;
    int _nbEnemiesTotalToKill = 0;
    int _nbEnemiesRemaining = 0;
    engine::TweenHandle _speedTween;
    bool _chunkErrorLogged = false;
};

}  // namespace Vornik
