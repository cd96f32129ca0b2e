#pragma once
#include <functional>
#include <string>

namespace engine {

// The attribution (install measurement) SDK. It starts up asynchronously; events sent before it is
// ready are the caller's to defer.
class Attribution {
public:
    virtual ~Attribution() = default;
    // Begins initialising; `onReady` is called once, on a later frame, when the SDK is ready.
    // Later calls do nothing: the first callback stands.
    virtual void Start(std::function<void()> onReady) = 0;
    virtual bool IsReady() const = 0;
    virtual void SendEvent(const std::string& name) = 0;
};

}  // namespace engine
