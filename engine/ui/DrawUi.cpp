#include "engine/ui/DrawUi.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiService.h"

#include <vector>

namespace engine {

void DrawUi(World& world, Renderer& renderer) {
    UiService* ui = world.FindService<UiService>();
    if (!ui) return;  // no canvas was ever made
    ui->SetRenderer(&renderer);
    ui->UpdateLayouts();
    // Kept across frames so that steady drawing does not allocate.
    static std::vector<Vec2> points, clipped, scratch;
    UiDrawContext ctx{renderer, *ui, points, clipped, scratch};
    ui->drawList().Draw(*ui, ui->SortedCanvases(), ctx);
}

}  // namespace engine
