// Marks a case that rests on what only POSIX systems have: file modes, symbolic links, the C
// library's locales, code sets, TZ rules and error texts. On Windows it is skipped with that
// reason; the Windows side of the same behaviour is tested in the *_win32_test files.
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define ORVANTA_POSIX_ONLY() GTEST_SKIP() << "rests on POSIX behaviour"
#else
#define ORVANTA_POSIX_ONLY() static_cast<void>(0)
#endif
