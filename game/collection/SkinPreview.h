#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class UiImage;
}

namespace Vornik {

class Character;

// A skin's small picture on its shop button, dressed from the skin's body-part sprites.
class SkinPreview : public VnBehaviour {
public:
    // An authoring aid only: the game never reads it.
    bool _showReferencesCharaParts = false;
    engine::Ref<engine::UiImage> head;
    engine::Ref<engine::UiImage> body;
    engine::Ref<engine::UiImage> shoeL;
    engine::Ref<engine::UiImage> shoeR;
    engine::Ref<engine::UiImage> handL;
    engine::Ref<engine::UiImage> handR;

    // Each image takes the sprite of the skin's same-named part.
    virtual void EquipSkin_Visual(Character& skinCharacter);

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Vornik
