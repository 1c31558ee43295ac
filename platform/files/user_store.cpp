// The redirect rules of the per-user store; see user_store.h.

#include "platform/files/user_store.h"

#include <algorithm>
#include <utility>

#include "platform/app/app.h"
#include "platform/files/files.h"
#include "platform/files/user_store_hooks.h"

namespace platform {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// A folder in one spelling, so that "C:\dir", "C:/dir\" and "/usr//bin" compare by what they
// name: '/' for every separator, runs of separators as one, no trailing separator.
Text ComparableFolder(const Text& folder) {
  Text result;
  for (char16_t c : folder) {
    if (IsSeparator(c)) {
      if (!result.empty() && result.back() == u'/') continue;
      c = u'/';
    }
    result.push_back(c);
  }
  while (!result.empty() && result.back() == u'/') result.pop_back();
  return result;
}

struct SplitPath {
  Text folder;  // empty when the path has no folder part
  Text name;
};

SplitPath Split(const Text& path) {
  const std::size_t cut = path.find_last_of(u"\\/");
  if (cut == Text::npos) return {Text(), path};
  return {path.substr(0, cut + 1), path.substr(cut + 1)};
}

bool InProgramFolder(const SplitPath& split) {
  return !split.folder.empty() && !split.name.empty() &&
         ComparableFolder(split.folder) == ComparableFolder(ProgramFolder());
}

// The mirror folder joined with a name, in the mirror's own kind of separator.
Text Join(const Text& folder, const Text& name) {
  const char16_t separator = folder.find(u'\\') != Text::npos ? u'\\' : u'/';
  if (!folder.empty() && IsSeparator(folder.back())) return folder + name;
  return folder + separator + name;
}

// The note in the user's store that the program's folder took no file of the user's although
// the user may write it (no temporary file could be made there: a full table of files, a guard
// that the access rules do not show). From then on the user's copy serves in place of the
// folder's file, as for a folder the user cannot write, so that the place saved there is found
// again. Hidden, and matching no setting file's pattern.
Text RefusalNote(const Text& mirror, const Text& name) {
  return Join(mirror, u"." + name + u".folder-refused");
}

// The mirror that stands in for the folder of `path`, or nothing where the path keeps to its
// own folder: it is not directly inside the program's folder, or the user may write there and
// the file there, if any, is the user's to change. Another user's file in a shared folder is
// read as a default, like an administrator's, but the user's own place goes to the user's copy:
// the save cannot replace that file, and an error box at every close would lose the place.
struct Redirect {
  bool active = false;
  std::optional<Text> mirror;  // active only; nothing when the user has no home for it
  Text name;
};

Redirect RedirectFor(const Text& path) {
  const SplitPath split = Split(path);
  if (!InProgramFolder(split)) return {};
  const Text program_folder = ProgramFolder();
  std::optional<Text> mirror = user_store::MirrorFolder(program_folder);
  if (user_store::CanWriteFolder(program_folder) && !user_store::IsOthersFile(path) &&
      !(mirror && user_store::IsFile(RefusalNote(*mirror, split.name)))) {
    return {};
  }
  return {true, std::move(mirror), split.name};
}

}  // namespace

Text PathToRead(const Text& path) {
  const Redirect redirect = RedirectFor(path);
  if (!redirect.active || !redirect.mirror) return path;
  const Text copy = Join(*redirect.mirror, redirect.name);
  return user_store::IsFile(copy) ? copy : path;
}

Text PathToWrite(const Text& path) {
  const Redirect redirect = RedirectFor(path);
  if (!redirect.active) return path;
  if (!redirect.mirror) {
    throw RuntimeError("Cannot open \"" + ToUtf8(path) +
                       "\" for writing: the user may not write this folder and has no home "
                       "folder for a copy of their own");
  }
  user_store::CreateFolders(*redirect.mirror);
  return Join(*redirect.mirror, redirect.name);
}

std::optional<Text> PathToChange(const Text& path) {
  const Redirect redirect = RedirectFor(path);
  if (!redirect.active) return path;
  if (!redirect.mirror) return std::nullopt;
  const Text copy = Join(*redirect.mirror, redirect.name);
  if (user_store::IsFile(copy)) return copy;
  return std::nullopt;
}

std::optional<Text> PathToWriteWhenRefused(const Text& path) {
  const SplitPath split = Split(path);
  if (!InProgramFolder(split) || RedirectFor(path).active) return std::nullopt;
  const std::optional<Text> mirror = user_store::MirrorFolder(ProgramFolder());
  if (!mirror) return std::nullopt;
  user_store::CreateFolders(*mirror);
  user_store::WriteNote(RefusalNote(*mirror, split.name));
  return Join(*mirror, split.name);
}

std::vector<Text> ListWithUserCopies(
    const Text& pattern, const std::function<std::vector<Text>(const Text&)>& list_folder) {
  std::vector<Text> names = list_folder(pattern);
  const SplitPath split = Split(pattern);
  if (!InProgramFolder(split)) return names;
  // Another user's file that cannot serve at all (a private one, one past the size limit) is
  // taken as absent, as if it were not there: read, it would stop every start with an error
  // that the user can do nothing about. The user's copy, or the sign's own start, serves.
  std::erase_if(names, [&](const Text& name) {
    const Text file = split.folder + name;
    return user_store::IsOthersFile(file) && !user_store::IsUsableFile(file);
  });
  const Redirect redirect = RedirectFor(pattern);
  if (!redirect.active || !redirect.mirror) return names;
  std::vector<Text> user_names;
  try {
    user_names = list_folder(Join(*redirect.mirror, redirect.name));
  } catch (const RuntimeError&) {
    // The user's store only stands in for the folder. Where it cannot be looked into (a home
    // that this account may not enter, say), the folder's own files still serve the start-up,
    // and a save reports what is wrong with the store, naming it.
  }
  const std::size_t folder_count = names.size();
  for (Text& name : user_names) {
    const auto folder_end = names.begin() + static_cast<std::ptrdiff_t>(folder_count);
    const bool in_folder = std::any_of(names.begin(), folder_end, [&](const Text& own) {
      return user_store::SameName(own, name);
    });
    if (!in_folder) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace platform
