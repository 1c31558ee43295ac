#include "program/wayland_module.h"

#include <dlfcn.h>

#include <array>
#include <filesystem>
#include <string>
#include <system_error>

namespace program {
namespace {

constexpr const char* kModuleName = "liborvanta_wayland.so";
constexpr const char* kEntryName = "orvanta_wayland_run_on_desktop";
using Entry = void (*)(platform::Form*, platform::DesktopRun*);

// The module stands beside the program (the build folder, or a folder the user unpacked it
// into), or where the installation keeps the program's private libraries (ORVANTA_MODULE_DIR,
// relative to the program's folder); a copy of a program from the build folder finds it
// through the run path the build gives it.
void* OpenModule(std::string& errors) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  std::array<std::string, 3> candidates{"", "", kModuleName};
  if (!error) {
    const std::filesystem::path folder = program.parent_path();
    candidates[0] = (folder / kModuleName).string();
    candidates[1] = (folder / ORVANTA_MODULE_DIR / kModuleName).lexically_normal().string();
  }
  for (const std::string& candidate : candidates) {
    if (candidate.empty()) continue;
    // RTLD_LOCAL: nothing else looks in the module; RTLD_NOW: a missing library is told now,
    // not at the first call that needs it.
    if (void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    errors += errors.empty() ? "" : "; ";
    errors += dlerror();
  }
  return nullptr;
}

}  // namespace

platform::DesktopRun RunWaylandModule(platform::Form& form) {
  std::string errors;
  void* module = OpenModule(errors);
  platform::DesktopRun run;
  if (module == nullptr) {
    run.why_not = std::string("its module ") + kModuleName +
                  " cannot be loaded (is the program installed whole?): " + errors;
    return run;
  }
  const auto entry = reinterpret_cast<Entry>(dlsym(module, kEntryName));
  if (entry == nullptr) {
    run.why_not = std::string("its module ") + kModuleName + " has no entry " + kEntryName +
                  "; it belongs to another version of the program";
    return run;
  }
  // The module stays loaded for the life of the program: the view's loop runs in it, and End
  // leaves with _exit from within it.
  entry(&form, &run);
  return run;
}

}  // namespace program
