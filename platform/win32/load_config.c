/* The exe's load configuration, for the one field that matters here: DependentLoadFlags.
 *
 * The DLLs that the program imports, and theirs, are resolved by the loader before any of the
 * program's code runs, so SetDefaultDllDirectories comes too late for them: by the standard
 * search order the program's own folder comes first, and a DLL of the same name left there (in a
 * Downloads folder, say) would be loaded and run. Windows 10 1607 and later take the flags of the
 * exe's load configuration, DependentLoadFlags, for that search ("IMAGE_LOAD_CONFIG_DIRECTORY
 * structure" and "Dynamic-Link Library Search Order" in Microsoft's Win32 documentation);
 * LOAD_LIBRARY_SEARCH_SYSTEM32 keeps it to the system folder.
 *
 * mingw-w64's headers predate the field, so the layout of IMAGE_LOAD_CONFIG_DIRECTORY64 is
 * spelt out up to SEHandlerCount; the linker points the image's load configuration directory at
 * the symbol _load_config_used. */
#include <stddef.h>
#include <stdint.h>
#include <windows.h>

struct OrvantaLoadConfig {
  uint32_t Size;
  uint32_t TimeDateStamp;
  uint16_t MajorVersion;
  uint16_t MinorVersion;
  uint32_t GlobalFlagsClear;
  uint32_t GlobalFlagsSet;
  uint32_t CriticalSectionDefaultTimeout;
  uint64_t DeCommitFreeBlockThreshold;
  uint64_t DeCommitTotalFreeThreshold;
  uint64_t LockPrefixTable;
  uint64_t MaximumAllocationSize;
  uint64_t VirtualMemoryThreshold;
  uint64_t ProcessAffinityMask;
  uint32_t ProcessHeapFlags;
  uint16_t CSDVersion;
  uint16_t DependentLoadFlags;
  uint64_t EditList;
  uint64_t SecurityCookie;
  uint64_t SEHandlerTable;
  uint64_t SEHandlerCount;
};

_Static_assert(offsetof(struct OrvantaLoadConfig, DependentLoadFlags) == 78,
               "DependentLoadFlags stands where Windows reads it");
_Static_assert(sizeof(struct OrvantaLoadConfig) == 112, "the directory's size");

const struct OrvantaLoadConfig _load_config_used = {
    .Size = sizeof(struct OrvantaLoadConfig),
    .DependentLoadFlags = LOAD_LIBRARY_SEARCH_SYSTEM32,
};
