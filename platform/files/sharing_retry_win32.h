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

// Calls `attempt` until it succeeds (it returns true) or fails with an error that `passing` does
// not call a passing hold, at most kSharingAttempts times. GetLastError() is the last attempt's
// error.
template <typename Attempt, typename Passing>
bool RetryWhileHeld(Attempt&& attempt, Passing&& passing) {
  for (int i = 1;; ++i) {
    if (attempt()) return true;
    const DWORD error = GetLastError();
    if (!passing(error) || i == kSharingAttempts) {
      SetLastError(error);
      return false;
    }
    PauseBeforeSharingRetry()();
  }
}

inline bool IsSharingError(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Tries `attempt` again while the file is held by someone else.
template <typename Attempt>
bool RetryWhileShared(Attempt&& attempt) {
  return RetryWhileHeld(attempt, IsSharingError);
}

// Tries a rename again while the file is held, and also while it is refused: a tool that has the
// old file open without FILE_SHARE_DELETE, or a file whose deletion is still pending, makes
// MoveFileExW fail with ERROR_ACCESS_DENIED rather than a sharing violation. A lasting refusal
// (rules that forbid the change) ends in the same error after the same bounded tries.
template <typename Attempt>
bool RetryRenameWhileHeld(Attempt&& attempt) {
  return RetryWhileHeld(
      attempt, [](DWORD error) { return IsSharingError(error) || error == ERROR_ACCESS_DENIED; });
}

}  // namespace platform
