#pragma once
#include "engine/core/Component.h"

#include <cstdint>

namespace engine {

class RectTransform;

// Something that sizes or places rects: layout groups and content size fitters. Live ones are
// listed by the UI service, which rebuilds those that changed, deepest first, before events and
// before drawing. A controller rebuilds when marked dirty (its children's size setters, texts,
// activation do that) or when one of its signatures changes. The field signature (its own
// settings) is compared at every pass; the scene signature (the set and order of its children,
// its own size, the screen size, the children's layout elements) only when the scene changed
// since the last settled pass, which is what keeps a frame with nothing changed cheap.
class LayoutController : public Component {
public:
    // Also tells the layout pass that something is to do (it skips frames in which nothing changed).
    void SetDirty();
    bool dirty() const { return _dirty; }

    // Applies the layout now.
    virtual void Rebuild() = 0;
    // Among controllers on one object, lower goes first: fitters size the object, then groups
    // place its children inside the new size.
    virtual int order() const = 0;

    RectTransform* rectTransform() const;

    // Used by the layout pass: true when the controller must rebuild (and forgets the mark).
    bool TakeRebuildNeed(bool sceneChanged = true);
    // Records the state the last rebuild saw.
    void Rebuilt() {
        _signature = Signature();
        _fieldSignature = FieldSignature();
    }

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual uint64_t Signature() const;
    virtual uint64_t FieldSignature() const { return 0; }
    static uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull; }
    static uint64_t Bits(float f);

private:
    bool _dirty = true;
    uint64_t _signature = 0;
    uint64_t _fieldSignature = 0;
};

}  // namespace engine
