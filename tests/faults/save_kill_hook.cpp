/*
 * Kills the process with SIGKILL at one armed save step: the wrapped pwrite and ftruncate check
 * that step before passing on to the real call, so a save dies just before it writes or cuts the
 * file.
 */
#include "tests/faults/save_kill_hook.h"

#include <signal.h>
#include <sys/types.h>

namespace faults {
namespace {

// Nothing is killed until KillSaveAt arms a step; arming another step replaces this one.
SaveStep armed = SaveStep::kNone;

}  // namespace

void KillSaveAt(SaveStep step) { armed = step; }

void KillIfArmed(SaveStep step) {
  if (armed == step) raise(SIGKILL);
}

}  // namespace faults

extern "C" ssize_t __real_pwrite(int descriptor, const void* bytes, size_t count, off_t offset);
extern "C" int __real_ftruncate(int descriptor, off_t length);

// The kill comes before the real write, so none of this call's bytes reach the file.
extern "C" ssize_t __wrap_pwrite(int descriptor, const void* bytes, size_t count, off_t offset) {
  faults::KillIfArmed(faults::SaveStep::kWrite);
  return __real_pwrite(descriptor, bytes, count, offset);
}

extern "C" int __wrap_ftruncate(int descriptor, off_t length) {
  faults::KillIfArmed(faults::SaveStep::kCut);
  return __real_ftruncate(descriptor, length);
}
