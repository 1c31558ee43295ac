// Kills the process at a chosen step of a save written into the file itself (no temporary file
// beside it), the way a user's kill, a crash or a power cut would stop it: at the one write of
// the new content, or just after it, when the old content's rest is cut off. The test program is
// linked with -Wl,--wrap=pwrite,--wrap=ftruncate, so those steps of our code end in the hook.
#pragma once

namespace faults {

enum class SaveStep {
  kNone,
  kWrite,  // before the new content is written
  kCut,    // after it was written, before the old rest is cut off
};

// Arms the hook for the processes forked from now on (RunSign's child); kNone disarms it.
void KillSaveAt(SaveStep step);

// What the wrapped calls ask before they do their work.
void KillIfArmed(SaveStep step);

}  // namespace faults
