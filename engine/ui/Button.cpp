/*
 * Turns pointer events into presses, releases and clicks, and tints the target graphic to match.
 * OnPointerDown sets _pressed, and both OnPointerUp and OnDisable clear it through Release, which
 * keeps onPress and onRelease paired. Clicks go through Click, which runs the authored calls by
 * method name and then onClick. Start runs the same name lookup without calling anything, to
 * report authored calls that cannot succeed.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ButtonTaps.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <string_view>

namespace engine {
namespace {

// Lists the names a component can be called by, to check authored calls up front.
class NameFinder final : public MethodVisitor {
public:
    // Keeps a view of the name, so the string passed in must outlive the finder. The visited
    // functions are ignored and not run.
    explicit NameFinder(std::string_view name) : _name(name) {}
    void operator()(std::string_view name, const std::function<void()>&) override {
        found = found || name == _name;
    }
    bool found = false;

private:
    std::string_view _name;
};

// An empty component name matches any type, the same rule Click applies when it looks for a
// component to call.
bool Offers(Component& c, const ButtonCall& call) {
    if (!call.component.empty() && c.TypeName() != call.component) return false;
    NameFinder finder(call.method);
    c.Methods(finder);
    return finder.found;
}

}  // namespace

void Button::SetInteractable(bool interactable) {
    if (interactable == _interactable) return;
    // A press in progress stays until the pointer lifts: a hold-to-buy keeps repeating while the
    // row turns unaffordable and back.
    _interactable = interactable;
    RefreshTint();
}

// The walk starts at the button's own object, so a CanvasGroup beside it counts too. A disabled
// group is ignored, and one enabled group that is not interactable is enough to lock the button.
bool Button::IsInteractable() const {
    if (!_interactable) return false;
    for (const GameObject* o = gameObject(); o; o = o->parent())
        for (size_t i = 0; i < o->componentCount(); ++i)
            if (auto* g = dynamic_cast<const CanvasGroup*>(o->component(i));
                g && g->enabled() && !g->interactable)
                return false;
    return true;
}

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

// The disabled colour wins over the pressed one: a button locked while held shows disabledColor
// although _pressed is still true.
void Button::RefreshTint() {
    Graphic* g = Target();
    if (!g) return;
    const Rgba& c = !IsInteractable() ? disabledColor : _pressed ? pressedColor : normalColor;
    g->SetTint(ToColor(c));
}

// Clears the flag before invoking onRelease, so a listener that disables the button does not cause
// a second release.
void Button::Release() {
    _pressed = false;
    RefreshTint();
    onRelease.Invoke();
}

// For one call, the components are tried in order until one accepts the method. A missing target
// or method is logged and the remaining calls still run, followed by onClick.
void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    for (const ButtonCall& call : _calls) {
        GameObject* target = call.target.Get();
        if (!target) {
            Log::Error("button '{}': a click listener's target is missing (method '{}')",
                       gameObject()->Path(), call.method);
            continue;
        }
        bool called = false;
        for (size_t i = 0; i < target->componentCount() && !called; ++i) {
            Component* c = target->component(i);
            if (c->IsDestroying() || (!call.component.empty() && c->TypeName() != call.component)) continue;
            called = c->CallMethod(call.method);
        }
        if (!called)
            Log::Error("button '{}': no method '{}' on '{}'", gameObject()->Path(), call.method,
                       target->Path());
    }
    onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable() || _pressed) return;
    _pressed = true;
    RefreshTint();
    onPress.Invoke();
}

void Button::OnPointerUp(PointerEventData&) {
    if (_pressed) Release();
}

// The tap is announced before Click runs, so the flag tells the state the player tapped on, not
// one a listener has just changed.
void Button::OnPointerClick(PointerEventData&) {
    if (auto* taps = world().FindService<ButtonTaps>())
        taps->onTap.Invoke(IsActiveAndEnabled() && IsInteractable());
    Click();
}

void Button::Fields(FieldVisitor& v) {
    v("interactable", _interactable);
    v("targetGraphic", targetGraphic);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("onClick", _calls);
}

// Authored listeners are checked once the scene is built, so a typo in content shows at start
// rather than on the first tap.
void Button::Start() {
    CheckCalls();
}

// Reports problems and leaves _calls unchanged, so Click meets a bad entry again and logs it then.
void Button::CheckCalls() const {
    for (const ButtonCall& call : _calls) {
        GameObject* target = call.target.Get();
        if (!target) {
            Log::Error("button '{}': onClick listener '{}' has no target object", gameObject()->Path(),
                       call.method);
            continue;
        }
        bool found = false;
        for (size_t i = 0; i < target->componentCount() && !found; ++i)
            found = Offers(*target->component(i), call);
        if (!found)
            Log::Error("button '{}': onClick listener: '{}' has no method '{}'{}", gameObject()->Path(),
                       target->Path(), call.method,
                       call.component.empty() ? "" : " on component " + call.component);
    }
}

void Button::OnEnable() {
    RefreshTint();
}

void Button::OnDisable() {
    if (_pressed) Release();
}

}  // namespace engine
