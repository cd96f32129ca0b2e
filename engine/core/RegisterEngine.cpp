/*
 * Maps type names to the engine's component classes by filling the registry it is given, one entry
 * per class. The names are the "type" strings of template files: ReadComponents in Template.cpp
 * asks the world's registry to create a component by that string and records an error when it gets
 * nothing. Registration therefore has to come before a template using these types is built, and
 * changing a string breaks content that still uses the old one.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/ParticleBurst.h"
#include "engine/scene2d/RectRenderer.h"
#include "engine/scene2d/ShapeRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void RegisterEngine(ComponentRegistry& registry) {
    registry.Add<Animator>("Animator");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<CircleCollider>("CircleCollider");
    registry.Add<Camera>("Camera");
    registry.Add<ShapeRenderer>("ShapeRenderer");
    registry.Add<RectRenderer>("RectRenderer");
    registry.Add<ParticleBurst>("ParticleBurst");
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Canvas>("Canvas");
    registry.Add<CanvasGroup>("CanvasGroup");
    // The name differs from the class here: content has to say "Image", not "UiImage".
    registry.Add<UiImage>("Image");
    registry.Add<Text>("Text");
    registry.Add<Button>("Button");
    registry.Add<ScrollRect>("ScrollRect");
    registry.Add<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Add<GridLayoutGroup>("GridLayoutGroup");
    registry.Add<LayoutElement>("LayoutElement");
    registry.Add<ContentSizeFitter>("ContentSizeFitter");
}

}  // namespace engine
