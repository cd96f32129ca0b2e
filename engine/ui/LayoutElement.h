#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

// What a layout group should make of one child, in reference units. Negative preferred sizes mean
// "not set": the group then asks a layout group or text on the child, or keeps its current size.
// Layouts are redone when something marks them: after changing these fields at run time, call
// LayoutRebuilder::MarkForRebuild on the element's object.
class LayoutElement : public Component {
public:
    float preferredWidth = -1;
    float preferredHeight = -1;
    // Shares of the space left over in a group that controls that axis (0: none).
    float flexibleWidth = 0;
    float flexibleHeight = 0;
    // The group neither places nor counts this child.
    bool ignoreLayout = false;

    void Fields(FieldVisitor& v) override {
        v("preferredWidth", preferredWidth);
        v("preferredHeight", preferredHeight);
        v("flexibleWidth", flexibleWidth);
        v("flexibleHeight", flexibleHeight);
        v("ignoreLayout", ignoreLayout);
    }
    void OnEnable() override { LayoutRebuilder::MarkForRebuild(*gameObject()); }
    void OnDisable() override { LayoutRebuilder::MarkForRebuild(*gameObject()); }
};

}  // namespace engine
