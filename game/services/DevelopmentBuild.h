#pragma once

namespace Vornik::Toolbelt {

// Development builds keep the services layer's informational logs and the configuration's debug
// flags, and honour the forced A/B sample. A build is a development build unless the compiler is
// given VORNIK_RELEASE_BUILD (the optimised game build for players defines it). NDEBUG is not the
// test because the everyday development preset is an optimised build with NDEBUG set.
#if defined(VORNIK_RELEASE_BUILD)
inline constexpr bool kDevelopmentBuild = false;
#else
inline constexpr bool kDevelopmentBuild = true;
#endif

}  // namespace Vornik::Toolbelt
