#include "game/progression/UpStats.h"

#include "engine/ui/Text.h"

namespace Vornik {

void UpStats::Fields(engine::FieldVisitor& v) {
    v("title", title);
    v("tTitle", tTitle);
}

void UpStats::Start() {
    if (engine::Text* t = tTitle.Get()) t->SetText(title);
}

}  // namespace Vornik
