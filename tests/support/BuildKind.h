#pragma once
// Cases that play whole levels check the game's data (every level and course can be won), which
// does not depend on the build. Under the sanitizers they run about five times slower, so there
// they play a sample of each kind of level; the release build plays every one.
namespace testsupport {
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizerBuild = true;
#else
inline constexpr bool kSanitizerBuild = false;
#endif
}  // namespace testsupport
