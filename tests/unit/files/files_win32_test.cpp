// The Windows side of the file services: what the listing shows, what clearing the attributes
// does, and the system's own words in error messages.
#include <windows.h>
// after windows.h
#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/app.h"
#include "platform/files/files.h"
#include "platform/files/sharing_retry_win32.h"
#include "platform/files/user_store_hooks.h"
#include "platform/files/wide_path.h"
#include "tests/unit/files/temp_folder.h"
#include "tests/unit/files/win32_attributes.h"
#include "tests/unit/test_system.h"

namespace {

using orvanta_test::Marks;
using orvanta_test::SetAttributes;
using platform::Text;

std::vector<std::string> Listed(const Text& pattern) {
  std::vector<std::string> names;
  for (Text name = platform::Dir(pattern); !name.empty(); name = platform::Dir()) {
    names.push_back(platform::ToUtf8(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

template <typename Action>
std::string ErrorOf(Action&& action) {
  try {
    action();
  } catch (const platform::RuntimeError& error) {
    return error.what();
  }
  return "";
}

struct AttributeCase {
  const char* name;
  DWORD attributes;
  bool listed;
};

// Files of every kind of mark; the listing shows what a plain directory listing shows.
const AttributeCase kFiles[] = {
    {"plain.dat", 0, true},
    {"readonly.dat", FILE_ATTRIBUTE_READONLY, true},
    {"archive.dat", FILE_ATTRIBUTE_ARCHIVE, true},
    {"hidden.dat", FILE_ATTRIBUTE_HIDDEN, false},
    {"system.dat", FILE_ATTRIBUTE_SYSTEM, false},
    {"both.dat", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false},
    {"readonly-hidden.dat", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, false},
};

TEST(Win32Listing, HiddenAndSystemFilesAndFoldersAreNotListedAndKeepTheirMarks) {
  orvanta_test::TempFolder folder;
  std::vector<std::string> expected;
  for (const AttributeCase& c : kFiles) {
    folder.Write(c.name, "12\r\n");
    SetAttributes(folder / c.name, c.attributes == 0 ? FILE_ATTRIBUTE_NORMAL : c.attributes);
    if (c.listed) expected.push_back(c.name);
  }
  std::filesystem::create_directory(folder / "folder.dat");
  std::sort(expected.begin(), expected.end());

  EXPECT_EQ(Listed(folder.Text("*.dat")), expected);
  for (const AttributeCase& c : kFiles) {
    EXPECT_EQ(Marks(folder / c.name), c.attributes & ~FILE_ATTRIBUTE_ARCHIVE) << c.name;
  }
}

TEST(Win32Listing, TheSystemMatchesThePattern) {
  orvanta_test::TempFolder folder;
  for (const char* name : {"setting.dat", "s1.dat", "s22.dat", "noext"}) folder.Write(name, "");
  struct Case {
    Text pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {folder.Text("SETTING.DAT"), {"setting.dat"}},  // letter case does not count
      {folder.Text("s?.dat"), {"s1.dat"}},
      {folder.Text("s*.dat"), {"s1.dat", "s22.dat", "setting.dat"}},
      {folder.Text("*.*"), {"noext", "s1.dat", "s22.dat", "setting.dat"}},
      {folder.Text() + u"/setting.dat", {"setting.dat"}},  // either separator
      {folder.Text("missing.dat"), {}},
      {folder.Text("nothere\\*.dat"), {}},  // a missing folder holds no names
      {folder.Text() + u"\\", {}},
      {u"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Listed(c.pattern), c.names) << platform::ToUtf8(c.pattern);
}

TEST(Win32ClearAttributes, LeavesAPlainFileThatCanBeWrittenAgain) {
  orvanta_test::TempFolder folder;
  for (const AttributeCase& c : kFiles) {
    folder.Write(c.name, "12\r\n");
    SetAttributes(folder / c.name, c.attributes | FILE_ATTRIBUTE_ARCHIVE);
    platform::ClearAttributes(folder.Text(c.name));
    EXPECT_EQ(Marks(folder / c.name), 0u) << c.name;
    EXPECT_EQ(folder.Read(c.name), "12\r\n") << c.name;
  }
}

// Messages name the file in Windows form, the operation, and the reason in the system's words.
TEST(Win32FileErrors, NameTheFileTheOperationAndTheSystemsReason) {
  orvanta_test::TempFolder folder;
  std::filesystem::create_directory(folder / "folder.dat");
  const std::string where = folder.path().string() + "\\";
  struct Case {
    const char* label;
    std::string message;
    std::string expected;
  };
  const Case cases[] = {
      {"clear a missing file",
       ErrorOf([&] { platform::ClearAttributes(folder.Text() + u"/missing.dat"); }),
       "Cannot clear the attributes of \"" + where +
           "missing.dat\": " + orvanta_test::SystemMessage(ERROR_FILE_NOT_FOUND)},
      {"read a missing file",
       ErrorOf([&] { platform::Open(folder.Text("missing.dat"), platform::FileMode::kInput, 1); }),
       "Cannot open \"" + where +
           "missing.dat\" for reading: " + orvanta_test::SystemMessage(ERROR_FILE_NOT_FOUND)},
      {"write into a missing folder", ErrorOf([&] {
         platform::Open(folder.Text("nothere\\setting.dat"), platform::FileMode::kOutput, 1);
       }),
       "Cannot open \"" + where + "nothere\\setting.dat\" for writing: " +
           orvanta_test::SystemMessage(ERROR_PATH_NOT_FOUND)},
      {"write over a folder",
       ErrorOf([&] { platform::Open(folder.Text("folder.dat"), platform::FileMode::kOutput, 1); }),
       "Cannot open \"" + where +
           "folder.dat\" for writing: " + orvanta_test::SystemMessage(ERROR_ACCESS_DENIED)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, c.expected) << c.label;
  EXPECT_EQ(platform::FreeFile(), 1);  // no failed open holds a number
}

// An installed copy keeps its files where Windows' own virtualization would: the folder's path
// without its drive, under the user's VirtualStore, whichever way the program was started.
TEST(Win32UserStore, TheMirrorIsTheFolderWithoutItsDriveUnderTheVirtualStore) {
  const char* local = std::getenv("LOCALAPPDATA");
  ASSERT_NE(local, nullptr);
  const Text store = platform::FromUtf8(local) + u"\\VirtualStore";
  struct Case {
    Text folder;
    Text mirror;
  };
  const Case cases[] = {
      {u"C:\\Program Files\\Orvanta", store + u"\\Program Files\\Orvanta"},
      {u"z:/tmp/orvanta", store + u"\\tmp\\orvanta"},
      {u"C:\\", store},
      {u"\\\\server\\share\\Orvanta", store + u"\\server\\share\\Orvanta"},
      // Started through a path that lifts the length limit: the same folder.
      {u"\\\\?\\C:\\Program Files\\Orvanta", store + u"\\Program Files\\Orvanta"},
      {u"\\\\.\\C:\\Program Files\\Orvanta", store + u"\\Program Files\\Orvanta"},
      {u"\\\\?\\UNC\\server\\share\\Orvanta", store + u"\\server\\share\\Orvanta"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::user_store::MirrorFolder(c.folder), std::optional<Text>(c.mirror))
        << platform::ToUtf8(c.folder);
  }
}

TEST(Win32LongPaths, ALongFullPathGoesToTheSystemWithTheLengthLimitLifted) {
  const std::wstring deep = L"C:\\" + std::wstring(300, L'a');
  struct Case {
    Text path;
    std::wstring wide;
  };
  const Case cases[] = {
      {u"C:/dir/setting.dat", L"C:\\dir\\setting.dat"},
      {Text(deep.begin(), deep.end()), L"\\\\?\\" + deep},
      {u"C:\\x\\..\\" + Text(300, u'b'), L"\\\\?\\C:\\" + std::wstring(300, L'b')},
      {u"\\\\server\\share\\" + Text(300, u'c'),
       L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'c')},
      {Text(300, u'd'), std::wstring(300, L'd')},  // relative: the system resolves it
      {u"\\\\?\\C:\\" + Text(300, u'e'), L"\\\\?\\C:\\" + std::wstring(300, L'e')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ToWidePath(c.path), c.wide) << platform::ToUtf8(c.path).substr(0, 20);
  }
}

// The per-user copy's folder is some 45 characters longer than the program's own, and its
// folders are made one by one: past 248 characters CreateDirectoryW fails without the prefix.
TEST(Win32LongPaths, FoldersAndFilesPastTheOldLimitAreMadeReadAndListed) {
  orvanta_test::TempFolder folder;
  Text deep = folder.Text();
  for (int i = 0; i < 8; ++i) deep += u"\\" + Text(40, static_cast<char16_t>(u'a' + i));
  platform::user_store::CreateFolders(deep);
  const Text file = deep + u"\\setting.dat";
  platform::Open(file, platform::FileMode::kOutput, 1);
  platform::PrintLine(1, u"1200");
  platform::Close(1);
  EXPECT_EQ(platform::Dir(deep + u"\\*.dat"), u"setting.dat");
  platform::Open(file, platform::FileMode::kInput, 1);
  EXPECT_EQ(platform::LineInput(1), u"1200");
  platform::Close(1);
}

// A backup or antivirus tool holds the file for a moment without sharing it: the read tries
// again, and succeeds once the file is free. The tool lets go at the third try, whatever time
// the tries take, and one that holds it for good ends in the system's words after every try.
TEST(Win32SharingViolation, AFileHeldForAMomentIsReadOnceItIsFree) {
  orvanta_test::TempFolder folder;
  folder.Write("setting.dat", "1200\r\n");
  const std::wstring path = platform::ToWidePath(folder.Text("setting.dat"));
  struct Case {
    const char* label;
    int let_go_at;  // the pause after which the tool lets go; 0: never
    int pauses;
    std::string error;
  };
  const Case cases[] = {
      {"held for a moment", 3, 3, ""},
      {"held for good", 0, platform::kSharingAttempts - 1,
       "Cannot open \"" + folder.path().string() +
           "\\setting.dat\" for reading: " + orvanta_test::SystemMessage(ERROR_SHARING_VIOLATION)},
  };
  for (const Case& c : cases) {
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << c.label;
    int pauses = 0;
    const std::function<void()> usual_pause = platform::PauseBeforeSharingRetry();
    platform::PauseBeforeSharingRetry() = [&] {
      if (++pauses == c.let_go_at) CloseHandle(std::exchange(held, INVALID_HANDLE_VALUE));
    };
    EXPECT_EQ(
        ErrorOf([&] { platform::Open(folder.Text("setting.dat"), platform::FileMode::kInput, 1); }),
        c.error)
        << c.label;
    platform::PauseBeforeSharingRetry() = usual_pause;
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    EXPECT_EQ(pauses, c.pauses) << c.label;
    if (c.error.empty()) {
      EXPECT_EQ(platform::LineInput(1), u"1200");
      platform::Close(1);
    }
    EXPECT_EQ(platform::FreeFile(), 1) << c.label;
  }
}

// A save's rename is tried again while the old file is held or refused for a moment (a scanner
// that has it open without delete sharing makes Windows answer "access denied"), and no longer
// than the sharing retry; other errors end it at once.
TEST(Win32SharingViolation, ARenameIsTriedAgainWhileTheFileIsHeldOrRefused) {
  struct Case {
    DWORD error;
    int failures;  // how many tries fail with it before one succeeds
    bool saved;
    int tries;
  };
  const Case cases[] = {
      {ERROR_ACCESS_DENIED, 3, true, 4},
      {ERROR_SHARING_VIOLATION, 3, true, 4},
      {ERROR_ACCESS_DENIED, 1000, false, platform::kSharingAttempts},
      {ERROR_DISK_FULL, 1000, false, 1},
  };
  const std::function<void()> usual_pause = platform::PauseBeforeSharingRetry();
  platform::PauseBeforeSharingRetry() = [] {};
  for (const Case& c : cases) {
    int tries = 0;
    const bool saved = platform::RetryRenameWhileHeld([&] {
      if (++tries > c.failures) return true;
      SetLastError(c.error);
      return false;
    });
    EXPECT_EQ(saved, c.saved) << c.error;
    EXPECT_EQ(tries, c.tries) << c.error;
    if (!saved) {
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
  platform::PauseBeforeSharingRetry() = usual_pause;
}

// The old file held open without delete sharing, let go at the third try: the save still
// takes its place.
TEST(Win32SharingViolation, ASaveOverAFileHeldForAMomentTakesItsPlace) {
  orvanta_test::TempFolder folder;
  folder.Write("setting.dat", "1200\r\n");
  const std::wstring path = platform::ToWidePath(folder.Text("setting.dat"));
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  int pauses = 0;
  const std::function<void()> usual_pause = platform::PauseBeforeSharingRetry();
  platform::PauseBeforeSharingRetry() = [&] {
    if (++pauses == 3) CloseHandle(std::exchange(held, INVALID_HANDLE_VALUE));
  };
  EXPECT_EQ(ErrorOf([&] {
              platform::Open(folder.Text("setting.dat"), platform::FileMode::kOutput, 1);
              platform::PrintLine(1, u"12");
              platform::Close(1);
            }),
            "");
  platform::PauseBeforeSharingRetry() = usual_pause;
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  EXPECT_EQ(folder.Read("setting.dat"), "12\r\n");
}

// A device (wine shows the host's /dev on drive Z:) neither ends nor is a setting file.
TEST(Win32NonFiles, ADeviceIsRefusedNotReadWithoutEnd) {
  const std::string message =
      ErrorOf([] { platform::Open(u"Z:\\dev\\zero", platform::FileMode::kInput, 1); });
  EXPECT_TRUE(message.find("not a file on a disk") != std::string::npos ||
              message.find("too large") != std::string::npos)
      << message;
  EXPECT_EQ(platform::FreeFile(), 1);
}

// Where the folder's access rules already say that the user may not add a file, the store knows
// it without a trial file, each of which raises a notice where Controlled Folder Access guards
// the folder.
TEST(Win32UserStore, AFolderWhoseRulesForbidNewFilesIsUnwritableWithoutATrial) {
  orvanta_test::TempFolder folder;
  const std::wstring wide = platform::ToWidePath(folder.Text());
  PSECURITY_DESCRIPTOR rules = nullptr;
  // Everyone may do everything but add a file.
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
      L"D:P(D;OICI;0x2;;;WD)(A;OICI;FA;;;WD)", SDDL_REVISION_1, &rules, nullptr));
  const BOOL set = SetFileSecurityW(wide.c_str(), DACL_SECURITY_INFORMATION, rules);
  LocalFree(rules);
  ASSERT_TRUE(set);
  EXPECT_FALSE(platform::user_store::CanWriteFolder(folder.Text()));
  orvanta_test::TempFolder open_folder;
  EXPECT_TRUE(platform::user_store::CanWriteFolder(open_folder.Text()));
}

// A folder that its rules let the user write is taken at its rules' word: nothing is made in it
// to try, since Controlled Folder Access raises a notice at every file that a program it does not
// know makes in a folder it guards. The folder's first change is the test's own marker.
TEST(Win32UserStore, AWritableFolderIsAskedWithoutAFileMadeInIt) {
  orvanta_test::TempFolder folder;
  const std::wstring wide = platform::ToWidePath(folder.Text());
  const HANDLE watched = CreateFileW(wide.c_str(), FILE_LIST_DIRECTORY,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(watched, INVALID_HANDLE_VALUE);
  alignas(DWORD) BYTE changes[4096];
  OVERLAPPED overlapped{};
  overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(ReadDirectoryChangesW(watched, changes, sizeof changes, FALSE,
                                    FILE_NOTIFY_CHANGE_FILE_NAME, nullptr, &overlapped, nullptr));
  EXPECT_TRUE(platform::user_store::CanWriteFolder(folder.Text()));
  folder.Write("marker", "");
  DWORD size = 0;
  ASSERT_TRUE(GetOverlappedResult(watched, &overlapped, &size, TRUE));
  ASSERT_GE(size, sizeof(FILE_NOTIFY_INFORMATION));
  const auto* first = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(changes);
  EXPECT_EQ(std::wstring(first->FileName, first->FileNameLength / sizeof(wchar_t)), L"marker");
  CloseHandle(overlapped.hEvent);
  CloseHandle(watched);
}

// A save's temporary file was named by the process and a counter, and a save tried that one name:
// another user who took it beforehand, in a folder where users may add files, stopped every save.
// Names taken beforehand now stop nothing, and are left as they are.
TEST(Win32Saves, TemporaryNamesTakenBeforehandDoNotStopASave) {
  orvanta_test::TempFolder folder;
  const std::string process = std::to_string(GetCurrentProcessId());
  for (int counter = 1; counter <= 200; ++counter) {
    folder.Write("~setting.dat." + process + "-" + std::to_string(counter) + ".tmp", "taken");
  }
  platform::Open(folder.Text("setting.dat"), platform::FileMode::kOutput, 1);
  platform::PrintLine(1, u"12");
  platform::Close(1);
  EXPECT_EQ(folder.Read("setting.dat"), "12\r\n");
  EXPECT_EQ(folder.Read("~setting.dat." + process + "-1.tmp"), "taken");
}

// A copy of this test program, started suspended: a process that still runs, or, once ended, the
// number of one that has ended.
class SuspendedProcess {
 public:
  SuspendedProcess() {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(program) + L"\" --gtest_list_tests";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &process_)) {
      throw std::runtime_error("cannot start a copy of the test program");
    }
  }
  SuspendedProcess(const SuspendedProcess&) = delete;
  SuspendedProcess& operator=(const SuspendedProcess&) = delete;
  ~SuspendedProcess() { End(); }

  DWORD Id() const { return process_.dwProcessId; }
  void End() {
    if (process_.hProcess == nullptr) return;
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, INFINITE);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    process_.hProcess = nullptr;
  }

 private:
  PROCESS_INFORMATION process_{};
};

// A save that was killed before it put its file in place leaves its hidden temporary file, which
// nothing reads; one per kill, they would pile up. The next save of the file removes those that
// are the user's own and whose program has ended, and nothing else.
TEST(Win32Saves, TemporaryFilesOfKilledSavesGoAtTheNextSave) {
  orvanta_test::TempFolder folder;
  SuspendedProcess ended_process;
  ended_process.End();
  const SuspendedProcess running_process;
  const std::string ended = std::to_string(ended_process.Id());
  const std::string running = std::to_string(running_process.Id());
  struct Case {
    const char* label;
    std::string name;
    bool second_name;
    bool touched_just_now;
    bool removed;
  };
  const Case cases[] = {
      {"its program ended", "~setting.dat." + ended + "-0123456789abcdef.tmp", false, false, true},
      {"named as saves named them before", "~setting.dat." + ended + "-7.tmp", false, false, true},
      {"its program still runs", "~setting.dat." + running + "-0123456789abcdef.tmp", false, false,
       false},
      {"touched within the last minute", "~setting.dat." + ended + "-fedcba9876543210.tmp", false,
       true, false},
      {"another file's", "~other.dat." + ended + "-0123456789abcdef.tmp", false, false, false},
      {"a file with a second name", "~setting.dat." + ended + "-2222222222222222.tmp", true, false,
       false},
      {"not a temporary name", "~setting.dat." + ended + "-backup.tmp", false, false, false},
  };
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const std::uint64_t now_ticks = (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
  constexpr std::uint64_t kHour = 3600ull * 10'000'000ull;
  for (const Case& c : cases) {
    folder.Write(c.name, "x");
    const std::wstring path = platform::ToWidePath(folder.Text(c.name));
    if (c.second_name) {
      ASSERT_TRUE(CreateHardLinkW((path + L".second").c_str(), path.c_str(), nullptr)) << c.label;
    }
    // An hour ago, or an hour ahead (just now, whatever the test's own speed).
    const std::uint64_t ticks = c.touched_just_now ? now_ticks + kHour : now_ticks - kHour;
    const FILETIME when{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.label;
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &when)) << c.label;
    CloseHandle(file);
    SetAttributes(folder / c.name, FILE_ATTRIBUTE_HIDDEN);
  }
  platform::Open(folder.Text("setting.dat"), platform::FileMode::kOutput, 1);
  platform::PrintLine(1, u"12");
  platform::Close(1);
  EXPECT_EQ(folder.Read("setting.dat"), "12\r\n");
  for (const Case& c : cases) EXPECT_EQ(folder.Exists(c.name), !c.removed) << c.label;
}

}  // namespace
