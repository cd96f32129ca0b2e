#pragma once
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Vec.h"
#include "engine/render/Affine2D.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Renderer;
class Renderer2D;

// Draws the world: made the first time a camera wakes or a world renderer is enabled, it adds the
// display's "world" layer (Display::kWorldLayer, under the UI) and draws there, each frame:
//   1. nothing at all without an enabled main camera (see Camera);
//   2. the camera's background colour over the whole screen, unless it does not clear;
//   3. every enabled renderer on an active object whose bounds touch the screen, back to front by
//      sorting layer, then sortingOrder, then hierarchy order (depth first: a parent before its
//      children, earlier siblings before later ones, earlier components before later ones).
// Lists and scratch space are kept from frame to frame: once warm a frame allocates nothing.
class WorldRenderer : public WorldService {
public:
    // Hierarchy levels told apart when ordering; objects deeper than this below a root fall back on
    // listing order among themselves.
    static constexpr int kMaxSortDepth = 24;

    struct Stats {
        int drawn = 0;
        int culled = 0;  // listed and enabled but off screen
    };

    explicit WorldRenderer(World& world);
    ~WorldRenderer() override;

    // Draws through the main camera onto a frame the caller has begun.
    void Draw(Renderer& renderer);
    Camera* MainCamera() const;
    const Stats& lastFrame() const { return _stats; }

    // --- used by the components ---
    void Add(Renderer2D& renderer);
    void Remove(Renderer2D& renderer);
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

private:
    struct Entry {
        Renderer2D* renderer;
        Affine2D objectToWorld;
        int layer;
        int order;
        int depth;
        std::array<uint16_t, kMaxSortDepth + 1> path;  // sibling indices from the root, then the component's
    };
    static bool Before(const Entry& a, const Entry& b);
    static void FillHierarchyPath(const Renderer2D& renderer, Entry& entry);

    World& _world;
    std::vector<ObjectId> _renderers;
    std::vector<ObjectId> _cameras;  // in waking order
    std::vector<Entry> _entries;
    std::vector<Vec2> _points;
    Stats _stats;
};

}  // namespace engine
