#pragma once

namespace engine {

// The device's network reachability.
class Connectivity {
public:
    virtual ~Connectivity() = default;
    virtual bool IsReachable() const = 0;
};

}  // namespace engine
