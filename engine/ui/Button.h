#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

#include <string>
#include <vector>

namespace engine {

class Graphic;

// A listener written in content: calls `method` (by name, through Component::CallMethod) on the
// target object's component of type `component`, or on the first of its components that has it.
struct ButtonCall {
    Ref<GameObject> target;
    std::string method;
    std::string component;  // registered type name; empty: any

    void Fields(FieldVisitor& v) {
        v("target", target);
        v("method", method);
        v("component", component);
    }
};

// A pressable element. Clicks (press and release on it without a drag) call the authored
// listeners, then `onClick`. `onPress` and `onRelease` pair up around every press it takes, the
// release coming also when a drag takes the press over or the button is disabled or hidden
// mid-press, so a hold-to-buy repeat always stops. A button that is not interactable (itself, or
// through a CanvasGroup above) takes no new press and no click but still blocks what is behind
// it; a press already held stays held until the pointer lifts.
//
// The target graphic (the Image on the same object unless set) is tinted: normalColor,
// pressedColor while pressed, disabledColor when not interactable.
class Button : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    Event<> onClick;
    Event<> onPress;
    Event<> onRelease;

    Ref<Graphic> targetGraphic;
    Rgba normalColor{1, 1, 1, 1};
    Rgba pressedColor{0.78f, 0.78f, 0.78f, 1};
    Rgba disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable and not switched off by a CanvasGroup above.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    const std::vector<ButtonCall>& persistentCalls() const { return _calls; }
    void AddPersistentCall(ButtonCall call) { _calls.push_back(std::move(call)); }

    // What a click does, without the pointer (keyboard, tests): listeners run if interactable.
    void Click();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Sets the target's tint from the current state. Runs on every change the button sees itself
    // (interactable, press, enable); a CanvasGroup above calls it when it changes.
    void RefreshTint();

private:
    Graphic* Target() const;
    void Release();
    void CheckCalls() const;

    bool _interactable = true;
    bool _pressed = false;
    std::vector<ButtonCall> _calls;
};

}  // namespace engine
