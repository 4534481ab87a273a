// Whether this test build runs under the address or thread sanitizer, where
// the program's work takes several times as long: tests that bound how long
// the window is held, or size their work, choose their figures by it.
#pragma once

namespace buildkind {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVEL_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVEL_TEST_SANITIZED 1
#endif

#ifdef ORVEL_TEST_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

} // namespace buildkind
