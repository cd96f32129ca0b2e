#pragma once
#include "engine/core/World.h"
#include "engine/render/Color.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Renderer;

// Draws the world's frame through a renderer. Modules add layers (the world's sprites, the
// interface); each frame they are drawn in ascending order over the clear colour. Windowed, every
// frame is drawn; headless, a frame is drawn only when a picture is asked for.
class Display : public WorldService {
public:
    using Layer = std::function<void(World&, Renderer&)>;
    // Well-known layer orders.
    static constexpr int kWorldLayer = 100;
    static constexpr int kUiLayer = 200;
    static constexpr int kOverlayLayer = 300;  // adverts, dialogs of the platform stand-ins

    explicit Display(World& world) : _world(world) {}

    void SetRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* renderer() const { return _renderer; }
    void SetDrawEveryFrame(bool every) { _everyFrame = every; }
    Color clearColor{0.11f, 0.12f, 0.16f, 1};

    void AddLayer(int order, std::string name, Layer draw);
    // Draws the current state now (screenshots).
    void DrawNow();
    // Draws and saves a PNG; false with `error` when there is no renderer or the file cannot be written.
    bool Screenshot(const std::string& path, std::string& error);

    void Render(World&) override;

private:
    struct Entry {
        int order;
        std::string name;
        Layer draw;
    };
    World& _world;
    Renderer* _renderer = nullptr;
    bool _everyFrame = false;
    std::vector<Entry> _layers;
};

}  // namespace engine
