#pragma once

namespace Vornik {
// The version shown in the settings panel and reported to the driver.
inline constexpr const char* kGameVersion = VORNIK_VERSION;
}  // namespace Vornik
