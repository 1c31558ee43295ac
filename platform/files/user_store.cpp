// The redirect rules of the per-user store; see user_store.h.

#include "platform/files/user_store.h"

#include <algorithm>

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
  if (split.folder.empty() || split.name.empty()) return {};
  const Text program_folder = ProgramFolder();
  if (ComparableFolder(split.folder) != ComparableFolder(program_folder)) return {};
  if (user_store::CanWriteFolder(program_folder) && !user_store::IsOthersFile(path)) return {};
  return {true, user_store::MirrorFolder(program_folder), split.name};
}

// The mirror folder joined with a name, in the mirror's own kind of separator.
Text Join(const Text& folder, const Text& name) {
  const char16_t separator = folder.find(u'\\') != Text::npos ? u'\\' : u'/';
  if (!folder.empty() && IsSeparator(folder.back())) return folder + name;
  return folder + separator + name;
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

std::vector<Text> ListWithUserCopies(
    const Text& pattern, const std::function<std::vector<Text>(const Text&)>& list_folder) {
  std::vector<Text> names = list_folder(pattern);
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
