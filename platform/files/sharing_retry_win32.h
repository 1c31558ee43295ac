// Backup, sync and antivirus tools open a file for a moment without sharing it; Windows then
// refuses our open with a sharing violation. Such a call is tried again for a short while before
// its error reaches the user.
#pragma once

#include <windows.h>

namespace platform {

// Calls `attempt` until it succeeds (it returns true) or fails for another reason than a file
// held by someone else, for at most about a second. GetLastError() is the last attempt's error.
template <typename Attempt>
bool RetryWhileShared(Attempt&& attempt) {
  constexpr int kAttempts = 20;
  constexpr DWORD kPauseMilliseconds = 50;
  for (int i = 1;; ++i) {
    if (attempt()) return true;
    const DWORD error = GetLastError();
    if ((error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) || i == kAttempts) {
      SetLastError(error);
      return false;
    }
    Sleep(kPauseMilliseconds);
  }
}

}  // namespace platform
