// The Windows side of the file services: what the listing shows, what clearing the attributes
// does, and the system's own words in error messages.
#include <windows.h>
// after windows.h
#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/app.h"
#include "platform/files/files.h"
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

// A backup or antivirus tool holds the file for a moment without sharing it.
TEST(Win32SharingViolation, AFileHeldForAMomentIsReadOnceItIsFree) {
  orvanta_test::TempFolder folder;
  folder.Write("setting.dat", "1200\r\n");
  const std::wstring path = platform::ToWidePath(folder.Text("setting.dat"));
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::thread release([held] {
    Sleep(300);
    CloseHandle(held);
  });
  EXPECT_EQ(
      ErrorOf([&] { platform::Open(folder.Text("setting.dat"), platform::FileMode::kInput, 1); }),
      "");
  release.join();
  EXPECT_EQ(platform::LineInput(1), u"1200");
  platform::Close(1);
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

}  // namespace
