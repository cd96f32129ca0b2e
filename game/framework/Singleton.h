#pragma once
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// One registered instance per component type. A second one that wakes while the first exists removes
// itself (the component only; its object and the object's other components stay).
template <typename T>
class Singleton : public VnBehaviour {
public:
    static T* Instance() { return _instance.Get(); }
    static void ResetInstance() { _instance.Reset(); }

    void Wake() override {
        VnBehaviour::Wake();
        if (_instance) {
            world().Destroy(this);
            return;
        }
        _instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        VnBehaviour::OnDestroy();
        if (_instance.Get() == static_cast<T*>(this)) ResetInstance();
    }

    // True for a duplicate that removed itself while waking; its hooks should do nothing more.
    bool IsDuplicate() const { return _instance.Get() != static_cast<const T*>(this); }

private:
    inline static engine::Ref<T> _instance;
};

}  // namespace Vornik
