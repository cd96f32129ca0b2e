#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/math/Vec.h"

#include <functional>
#include <string>

namespace engine {

class Button;
class GameObject;
class Text;
class World;

// Builds the full-screen screens of the platform stand-ins (adverts, consent, rating) from UI
// elements, so they draw with the interface and take the pointer through the event system. Each is a
// root object with its own canvas sorted in front of every game canvas and a dimmer covering the
// screen, so nothing behind can be clicked while it is up. Positions are anchor fractions of the
// parent (0,0 bottom-left, 1,1 top-right).
namespace Overlays {

// In front of any canvas the game authors.
inline constexpr int kSortingOrder = 30000;

GameObject* CreateScreen(World& world, const std::string& name, Rgba dimmer);
GameObject* AddPanel(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Rgba color,
                     float cornerRadius = 0);
Text* AddText(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
              Vec2 anchorMin, Vec2 anchorMax, Rgba color = {1, 1, 1, 1});
// A button named `name` with a centred label child named "Text".
Button* AddButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 anchorMin,
                  Vec2 anchorMax, Rgba color, std::function<void()> onClick);

}  // namespace Overlays
}  // namespace engine
