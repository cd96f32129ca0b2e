/*
 * Keeps a list of named draw callbacks and runs them between the renderer's BeginFrame and
 * EndFrame. The frame loop reaches DrawNow through Render only while drawing every frame is
 * switched on. Screenshot repeats the same sequence itself so that it can save the picture before
 * EndFrame.
 */
#include "engine/display/Display.h"

#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

void Display::AddLayer(int order, std::string name, Layer draw) {
    for (auto& e : _layers)
        if (e.name == name) {
            e.order = order;
            e.draw = std::move(draw);
            return;
        }
    _layers.push_back({order, std::move(name), std::move(draw)});
    // A stable sort lets layers of equal order draw in the sequence they were added.
    std::stable_sort(_layers.begin(), _layers.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void Display::DrawNow() {
    if (!_renderer || !_renderer->IsOpen()) return;
    _renderer->BeginFrame(clearColor);
    for (auto& e : _layers) e.draw(_world, *_renderer);
    _renderer->EndFrame();
}

void Display::Render(World&) {
    if (_everyFrame) DrawNow();
}

bool Display::Screenshot(const std::string& path, std::string& error) {
    if (!_renderer || !_renderer->IsOpen()) {
        error = "no renderer is open";
        return false;
    }
    // Read back before presenting: a window's back buffer is undefined after it is shown.
    _renderer->BeginFrame(clearColor);
    for (auto& e : _layers) e.draw(_world, *_renderer);
    const bool saved = _renderer->SavePng(path);
    _renderer->EndFrame();
    if (!saved) error = "could not write '" + path + "'";
    return saved;
}

}  // namespace engine
