/*
 * Holds one process-wide folder text that tests set in place of the program's folder.
 */
#include "platform/files/program_folder_override.h"

#include "platform/files/files.h"

namespace platform {

Text& ProgramFolderOverride() {
  static Text folder;
  return folder;
}

void SetProgramFolderForTesting(const Text& folder) { ProgramFolderOverride() = folder; }

}  // namespace platform
