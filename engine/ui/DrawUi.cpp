#include "engine/ui/DrawUi.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiService.h"
#include "engine/ui/UiWalk.h"

#include <vector>

namespace engine {
namespace {

struct Painter {
    UiDrawContext& ctx;

    void Visit(GameObject&, const UiState& s, const UiWalk::ObjectInfo& info) {
        for (int i = 0; i < info.graphicCount; ++i) info.graphics[i]->Draw(ctx, s);
    }
    void EnterClip(const UiState& s) { ctx.renderer.PushClip(s.clip); }
    void LeaveClip() { ctx.renderer.PopClip(); }
};

}  // namespace

void DrawUi(World& world, Renderer& renderer) {
    UiService* ui = world.FindService<UiService>();
    if (!ui) return;  // no canvas was ever made
    ui->SetRenderer(&renderer);
    ui->UpdateLayouts();
    // Kept across frames so that steady drawing does not allocate.
    static std::vector<Vec2> points, clipped, scratch;
    UiDrawContext ctx{renderer, *ui, points, clipped, scratch};
    Painter painter{ctx};
    for (Canvas* canvas : ui->SortedCanvases()) UiWalk::WalkCanvas(*canvas, painter);
}

}  // namespace engine
