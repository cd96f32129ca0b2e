#pragma once
#include "engine/ui/LayoutController.h"

namespace engine {

// Resizes its own element to what its content prefers: the layout group on the same object
// (a scroll view's list growing with its rows), else its text, else its LayoutElement.
class ContentSizeFitter : public LayoutController {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Rebuild() override;
    int order() const override { return 0; }
    void Fields(FieldVisitor& v) override;

protected:
    uint64_t FieldSignature() const override;
};

}  // namespace engine
