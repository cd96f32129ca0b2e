/*
 * Writes toolbelt messages to the info log in development builds; otherwise the call does nothing.
 */
#include "game/services/ToolbeltLog.h"

#include "engine/core/Log.h"
#include "game/services/DevelopmentBuild.h"

namespace Vornik::Toolbelt {

void ToolbeltLog(std::string_view text) {
    if constexpr (kDevelopmentBuild) engine::Log::Info("[Toolbelt] {}", text);
}

}  // namespace Vornik::Toolbelt
