#pragma once
#include <string_view>

namespace Vornik::Toolbelt {

// The services layer's informational lines: "[Toolbelt] " + text, written only in development
// builds. Errors about bad configuration or data are not informational: they go through
// engine::Log always.
void ToolbeltLog(std::string_view text);

}  // namespace Vornik::Toolbelt
