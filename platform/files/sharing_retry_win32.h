// Backup, sync and antivirus tools open a file for a moment without sharing it; Windows then
// refuses our open with a sharing violation. Such a call is tried again for a short while before
// its error reaches the user.
#pragma once

#include <windows.h>

#include <functional>

namespace platform {

// How many times a call is tried, and what is done between two tries: a pause of 50 ms, about a
// second in all. Tests put a step of their own in place of the pause, so that a file held for a
// moment is let go at a chosen try rather than after a time that a loaded machine may overrun.
inline constexpr int kSharingAttempts = 20;
inline std::function<void()>& PauseBeforeSharingRetry() {
  static std::function<void()> pause = [] { Sleep(50); };
  return pause;
}

// Calls `attempt` until it succeeds (it returns true) or fails for another reason than a file
// held by someone else, at most kSharingAttempts times. GetLastError() is the last attempt's
// error.
template <typename Attempt>
bool RetryWhileShared(Attempt&& attempt) {
  for (int i = 1;; ++i) {
    if (attempt()) return true;
    const DWORD error = GetLastError();
    if ((error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) ||
        i == kSharingAttempts) {
      SetLastError(error);
      return false;
    }
    PauseBeforeSharingRetry()();
  }
}

}  // namespace platform
