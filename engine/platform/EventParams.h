#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One named value sent with an analytics or attribution event.
struct EventParam {
    std::string key;
    std::variant<int64_t, double, bool, std::string> value;
};
using EventParams = std::vector<EventParam>;

}  // namespace engine
