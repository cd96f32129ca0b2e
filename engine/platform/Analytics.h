#pragma once
#include "engine/platform/EventParams.h"

#include <string>

namespace engine {

// The analytics back end the services layer reports played games and advert events to.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void LogEvent(const std::string& name, const EventParams& params) = 0;
};

}  // namespace engine
