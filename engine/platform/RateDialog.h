#pragma once
#include <functional>

namespace engine {

// The platform's rate-the-game dialog.
class RateDialog {
public:
    virtual ~RateDialog() = default;
    // Opens the dialog; `onClosed(rated)` is called once, on a later frame. False (no callback) when
    // it is already open.
    virtual bool Show(std::function<void(bool rated)> onClosed) = 0;
    virtual bool IsShowing() const = 0;
};

}  // namespace engine
