// The per-user store on Windows: the mirror of a folder is where Windows' own file virtualization
// keeps the files of a program that writes into its protected install folder,
// %LOCALAPPDATA%\VirtualStore\<the folder's path without its drive>. Windows virtualizes only
// 32-bit programs without a manifest, so a 64-bit build has to do it itself.

#include <windows.h>
// after windows.h
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdint>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/files/line_files_os.h"
#include "platform/files/unique_handle_win32.h"
#include "platform/files/user_store_hooks.h"
#include "platform/files/wide_path.h"
#include "platform/files/windows_error.h"

namespace platform::user_store {
namespace {

Text FromWide(const std::wstring& text) { return Text(text.begin(), text.end()); }

[[noreturn]] void ThrowFolderError(const std::wstring& folder, DWORD error) {
  throw RuntimeError("Cannot create the folder \"" + ToUtf8(FromWide(folder)) +
                     "\": " + WindowsErrorMessage(error));
}

std::wstring LocalAppData() {
  wchar_t* known = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &known)) &&
      known != nullptr) {
    folder = known;
  }
  CoTaskMemFree(known);
  if (!folder.empty()) return folder;
  // Without a profile that the shell knows, the environment may still name one.
  const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (size == 0) return {};
  folder.resize(size);
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", folder.data(), size);
  folder.resize(length < size ? length : 0);
  return folder;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The folder without the "\\?\" or "\\.\" that lifts the length limit, which the program's
// path keeps when the program was started through such a path: "\\?\C:\dir" is "C:\dir", and
// "\\?\UNC\server\share" is "\\server\share".
std::wstring WithoutDevicePrefix(const std::wstring& folder) {
  const bool device = folder.size() >= 4 && IsSeparator(folder[0]) && IsSeparator(folder[1]) &&
                      (folder[2] == L'?' || folder[2] == L'.') && IsSeparator(folder[3]);
  if (!device) return folder;
  const std::wstring rest = folder.substr(4);
  if (rest.size() >= 4 && CompareStringOrdinal(rest.c_str(), 3, L"UNC", 3, TRUE) == CSTR_EQUAL &&
      IsSeparator(rest[3])) {
    return L"\\\\" + rest.substr(4);
  }
  return rest;
}

// "C:\Program Files\Orvanta" gives "Program Files\Orvanta"; a network folder
// "\\server\share\dir" gives "server\share\dir".
std::wstring WithoutDrive(const std::wstring& path) {
  const std::wstring folder = WithoutDevicePrefix(path);
  std::size_t start = 0;
  if (folder.size() >= 2 && folder[1] == L':') start = 2;
  while (start < folder.size() && IsSeparator(folder[start])) ++start;
  std::wstring rest = folder.substr(start);
  for (wchar_t& c : rest) {
    if (c == L'/') c = L'\\';
  }
  return rest;
}

// How much of a path names its drive or share: "C:\" or "\\server\share\".
std::size_t RootLength(const std::wstring& path) {
  std::size_t length = 0;
  if (path.size() >= 2 && path[1] == L':') {
    length = 2;
  } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    const std::size_t server_end = path.find_first_of(L"\\/", 2);
    if (server_end == std::wstring::npos) return path.size();
    const std::size_t share_end = path.find_first_of(L"\\/", server_end + 1);
    if (share_end == std::wstring::npos) return path.size();
    length = share_end;
  }
  while (length < path.size() && IsSeparator(path[length])) ++length;
  return length;
}

void CreateOneFolder(const std::wstring& folder) {
  if (CreateDirectoryW(folder.c_str(), nullptr)) return;
  const DWORD error = GetLastError();
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return;  // there already, or not ours to make (C:\Users) but there
  }
  ThrowFolderError(folder, error == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : error);
}

// Whether the folder's access rules let this user add a file, asked of the security system without
// touching the folder. A folder whose rules cannot be read counts as writable: the real operation
// then reports what is wrong.
bool SecurityAllowsNewFiles(const std::wstring& folder) {
  constexpr SECURITY_INFORMATION kParts =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD size = 0;
  GetFileSecurityW(folder.c_str(), kParts, nullptr, 0, &size);
  if (size == 0) return true;
  std::vector<BYTE> descriptor(size);
  if (!GetFileSecurityW(folder.c_str(), kParts, descriptor.data(), size, &size)) return true;
  HANDLE process_token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &process_token)) {
    return true;
  }
  const UniqueHandle process_token_owner(process_token);
  HANDLE token = nullptr;
  if (!DuplicateToken(process_token, SecurityImpersonation, &token)) return true;
  const UniqueHandle token_owner(token);
  GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                          FILE_ALL_ACCESS};
  DWORD wanted = FILE_ADD_FILE;
  MapGenericMask(&wanted, &mapping);
  PRIVILEGE_SET privileges{};
  DWORD privileges_size = sizeof privileges;
  DWORD granted = 0;
  BOOL allowed = FALSE;
  if (!AccessCheck(descriptor.data(), token, wanted, &mapping, &privileges, &privileges_size,
                   &granted, &allowed)) {
    return true;
  }
  return allowed != FALSE;
}

}  // namespace

bool CanWriteFolder(const Text& folder) {
  // Asked a few times at every start, and the answer does not change while the sign runs.
  static std::map<std::wstring, bool> answers;
  const std::wstring wide = ToWidePath(folder);
  const auto known = answers.find(wide);
  if (known != answers.end()) return known->second;
  // Only the access rules are asked, and nothing is written: a trial file at every start would
  // raise a notice of Controlled Folder Access, which guards folders that their rules let the
  // user write, each time the sign starts. Where such a guard, a full disk or a read-only share
  // refuses the save after all, the save goes to the user's copy then (PathToWriteWhenRefused).
  const bool writable = SecurityAllowsNewFiles(wide);
  answers.emplace(wide, writable);
  return writable;
}

bool IsOthersFile(const Text& path) {
  // The administrator's default in a folder where users may add files of their own but not
  // change others' (the rights of C:\ProgramData): its marks cannot be cleared, so the user's
  // place goes to the user's copy.
  const UniqueHandle file(CreateFileW(ToWidePath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return file.get() == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED;
}

bool IsUsableFile(const Text& path) {
  const UniqueHandle file(CreateFileW(ToWidePath(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // Held for a moment by a backup or antivirus tool: the read waits for it (sharing_retry_win32.h).
  if (file.get() == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  LARGE_INTEGER size{};
  return GetFileType(file.get()) == FILE_TYPE_DISK && GetFileSizeEx(file.get(), &size) &&
         static_cast<std::uint64_t>(size.QuadPart) <= line_files::kLargestFile;
}

void WriteNote(const Text& path) {
  const std::wstring wide = ToWidePath(path);
  const UniqueHandle note(CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr));
  if (note.get() == INVALID_HANDLE_VALUE) {
    throw RuntimeError("Cannot create \"" + ToUtf8(FromWide(wide)) +
                       "\": " + WindowsErrorMessage(GetLastError()));
  }
}

std::optional<Text> MirrorFolder(const Text& folder) {
  std::wstring mirror = LocalAppData();
  if (mirror.empty()) return std::nullopt;
  while (!mirror.empty() && IsSeparator(mirror.back())) mirror.pop_back();
  mirror += L"\\VirtualStore";
  const std::wstring rest = WithoutDrive(ToWidePath(folder));
  if (!rest.empty()) mirror += L"\\" + rest;
  return FromWide(mirror);
}

void CreateFolders(const Text& folder) {
  const std::wstring path = ToWidePath(folder);
  // Each folder from the top down, after the drive or the share, which cannot be made. New
  // folders inherit the profile's access rules, which keep them the user's own.
  for (std::size_t next = RootLength(path); next < path.size();) {
    std::size_t end = path.find_first_of(L"\\/", next);
    if (end == std::wstring::npos) end = path.size();
    if (end > next) CreateOneFolder(path.substr(0, end));
    next = end + 1;
  }
}

bool IsFile(const Text& path) {
  const DWORD attributes = GetFileAttributesW(ToWidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool SameName(const Text& a, const Text& b) {
  const std::wstring wide_a = ToWidePath(a);
  const std::wstring wide_b = ToWidePath(b);
  return CompareStringOrdinal(wide_a.c_str(), static_cast<int>(wide_a.size()), wide_b.c_str(),
                              static_cast<int>(wide_b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace platform::user_store
