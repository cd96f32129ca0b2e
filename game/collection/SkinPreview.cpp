/*
 * Dresses a shop button's picture by copying sprites from a skin's character onto six UI images.
 * The images and the character's renderers are paired in one table, so a new body part needs a row
 * there as well as a field.
 */
#include "game/collection/SkinPreview.h"

#include "engine/scene2d/ShapeRenderer.h"
#include "engine/ui/UiImage.h"
#include "game/combat/Character.h"

#include <utility>

namespace Vornik {

void SkinPreview::Fields(engine::FieldVisitor& v) {
    v("_showReferencesCharaParts", _showReferencesCharaParts);
    v("head", head);
    v("body", body);
    v("shoeL", shoeL);
    v("shoeR", shoeR);
    v("handL", handL);
    v("handR", handR);
}

void SkinPreview::EquipSkin_Visual(Character& skin) {
    const std::pair<engine::Ref<engine::UiImage>*, engine::Ref<engine::ShapeRenderer>*> parts[] = {
        {&head, &skin.head},   {&body, &skin.body},   {&shoeL, &skin.shoeL},
        {&shoeR, &skin.shoeR}, {&handL, &skin.handL}, {&handR, &skin.handR}};
    // A pair with either side unset is skipped, and that image keeps what it showed before.
    for (const auto& [image, renderer] : parts)
        if (engine::UiImage* to = image->Get())
            if (const engine::ShapeRenderer* from = renderer->Get()) {
                to->sprite = from->shape;
                to->part = from->part;
            }
}

}  // namespace Vornik
