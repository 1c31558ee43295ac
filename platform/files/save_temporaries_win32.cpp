#include "platform/files/save_temporaries_win32.h"

#include <windows.h>
// after windows.h
#include <aclapi.h>
#include <ntsecapi.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/files/unique_handle_win32.h"

namespace platform::save_temporaries {
namespace {

// Far longer than any save takes, in the 100 ns units of a FILETIME.
constexpr std::uint64_t kStaleAfter = 60ull * 10'000'000ull;
// Each try has a fresh random name: more than a few failures mean something else is wrong.
constexpr int kAttempts = 8;

struct FolderAndName {
  std::wstring folder;  // with its trailing separator, or empty
  std::wstring name;
};

FolderAndName Split(const std::wstring& target) {
  const std::size_t cut = target.rfind(L'\\');
  if (cut == std::wstring::npos) return {L"", target};
  return {target.substr(0, cut + 1), target.substr(cut + 1)};
}

// What every temporary name of `name` starts with. Short enough that the extra characters never
// make the name too long for the file system.
std::wstring Prefix(const std::wstring& name) { return L"~" + name.substr(0, 200) + L"."; }

std::wstring RandomHex() {
  std::uint64_t number = 0;
  // The system's random numbers, from advapi32, which Windows always loads from its own folder
  // (bcrypt.dll would be looked for beside the program first).
  if (!RtlGenRandom(&number, sizeof number)) {
    // Never seen to fail; a name of the moment is still a name nobody took yet.
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    number = static_cast<std::uint64_t>(counter.QuadPart) * 0x9E3779B97F4A7C15ull;
  }
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring text(16, L'0');
  for (int i = 15; i >= 0; --i, number >>= 4) {
    text[static_cast<std::size_t>(i)] = kDigits[number & 15];
  }
  return text;
}

// The process that made a temporary name, from "<process>-<hex digits>.tmp" after the prefix, or
// 0 when the rest is not of that form.
DWORD MakerOf(std::wstring_view rest) {
  constexpr std::wstring_view kEnd = L".tmp";
  if (rest.size() <= kEnd.size() || rest.substr(rest.size() - kEnd.size()) != kEnd) return 0;
  rest.remove_suffix(kEnd.size());
  const std::size_t dash = rest.find(L'-');
  if (dash == 0 || dash == std::wstring_view::npos || dash + 1 == rest.size()) return 0;
  std::uint64_t process = 0;
  for (const wchar_t c : rest.substr(0, dash)) {
    if (c < L'0' || c > L'9' || process > 0xFFFFFFFFull) return 0;
    process = process * 10 + static_cast<std::uint64_t>(c - L'0');
  }
  for (const wchar_t c : rest.substr(dash + 1)) {
    if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'))) return 0;
  }
  return process > 0xFFFFFFFFull ? 0 : static_cast<DWORD>(process);
}

bool ProcessHasEnded(DWORD process) {
  const UniqueHandle handle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process));
  if (handle.get() == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  return GetExitCodeProcess(handle.get(), &code) && code != STILL_ACTIVE;
}

// The user this process runs as, or an empty buffer when it cannot be told.
std::vector<BYTE> UserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  const UniqueHandle token_owner(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size)) return {};
  return user;
}

bool OwnedBy(HANDLE file, const std::vector<BYTE>& user) {
  if (user.empty()) return false;
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                      nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  const bool same = owner != nullptr &&
                    EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
  LocalFree(descriptor);
  return same;
}

struct FindCloser {
  void operator()(HANDLE find) const { FindClose(find); }
};

std::uint64_t Ticks(const FILETIME& time) {
  return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// Deletes the file through a handle of its own, once it is sure that it is the user's own plain
// file: the name cannot be swapped for another file between the look and the deletion.
void RemoveIfStale(const std::wstring& path, const std::vector<BYTE>& user) {
  const UniqueHandle file(CreateFileW(path.c_str(), DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file.get(), &information)) return;
  constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  if ((information.dwFileAttributes & kNotPlain) != 0 || information.nNumberOfLinks != 1) return;
  if (!OwnedBy(file.get(), user)) return;
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const std::uint64_t written = Ticks(information.ftLastWriteTime);
  if (Ticks(now) < written || Ticks(now) - written < kStaleAfter) return;
  FILE_DISPOSITION_INFO deletion{TRUE};
  SetFileInformationByHandle(file.get(), FileDispositionInfo, &deletion, sizeof deletion);
}

}  // namespace

HANDLE Create(const std::wstring& target, std::wstring& temporary) {
  const FolderAndName parts = Split(target);
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temporary = parts.folder + Prefix(parts.name) + std::to_wstring(GetCurrentProcessId()) + L"-" +
                RandomHex() + L".tmp";
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_HIDDEN, nullptr);
    const DWORD error = GetLastError();
    if (file != INVALID_HANDLE_VALUE ||
        (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)) {
      SetLastError(error);
      break;
    }
  }
  return file;
}

void RemoveStale(const std::wstring& target) {
  const FolderAndName parts = Split(target);
  const std::wstring prefix = Prefix(parts.name);
  WIN32_FIND_DATAW entry{};
  const HANDLE find = FindFirstFileExW((parts.folder + prefix + L"*.tmp").c_str(), FindExInfoBasic,
                                       &entry, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return;
  const std::unique_ptr<void, FindCloser> closer(find);
  std::vector<BYTE> user;
  do {
    const std::wstring_view name = entry.cFileName;
    // The system's match ignores letter case, and may match a short 8.3 name too.
    if (name.substr(0, prefix.size()) != prefix) continue;
    const DWORD maker = MakerOf(name.substr(prefix.size()));
    if (maker == 0 || maker == GetCurrentProcessId() || !ProcessHasEnded(maker)) continue;
    if (user.empty()) user = UserSid();
    RemoveIfStale(parts.folder + std::wstring(name), user);
  } while (FindNextFileW(find, &entry));
}

}  // namespace platform::save_temporaries
