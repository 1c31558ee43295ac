// Line files on POSIX: the locale's encoding as the code page, and the C library's reasons.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/files.h"
#include "tests/unit/files/line_files_fixture.h"

namespace {

using orvanta_test::LineFilesTest;
using platform::FileMode;
using platform::Text;
using platform::TextList;

TEST_F(LineFilesTest, TheCodePageIsTheLocaleEncoding) {
  {
    orvanta_test::ScopedCodePage utf8("C.UTF-8");
    WriteLines("jp.dat", {u"時計 12:00"});
    EXPECT_EQ(folder_.Read("jp.dat"), "\xE6\x99\x82\xE8\xA8\x88 12:00\r\n");
    EXPECT_EQ(ReadLines("jp.dat"), TextList{u"時計 12:00"});
  }
  // The C locale holds ASCII only; what it cannot hold is written as '?'.
  WriteLines("c.dat", {u"時計 12:00"});
  EXPECT_EQ(folder_.Read("c.dat"), "?? 12:00\r\n");
}

TEST_F(LineFilesTest, OsErrorsNameTheFileTheOperationAndTheReason) {
  const std::string folder = folder_.path().string();
  std::filesystem::create_directory(folder_ / "sub");
  struct ErrorCase {
    const char* label;
    Text path;
    FileMode mode;
    std::string message;
  };
  const ErrorCase cases[] = {
      {"missing file", folder_.Text("missing.dat"), FileMode::kInput,
       "Cannot open \"" + folder + "/missing.dat\" for reading: No such file or directory"},
      {"missing folder", folder_.Text() + u"\\nothere\\setting.dat", FileMode::kOutput,
       "Cannot open \"" + folder + "/nothere/setting.dat\" for writing: No such file or directory"},
      {"folder read", folder_.Text("sub"), FileMode::kInput,
       "Cannot open \"" + folder + "/sub\" for reading: Is a directory"},
      {"folder written", folder_.Text("sub"), FileMode::kOutput,
       "Cannot open \"" + folder + "/sub\" for writing: Is a directory"},
  };
  for (const ErrorCase& c : cases) {
    const int handle = platform::FreeFile();
    EXPECT_EQ(ErrorOf([&] { platform::Open(c.path, c.mode, handle); }), c.message) << c.label;
    EXPECT_EQ(platform::FreeFile(), handle) << c.label << ": the number must stay free";
  }
}

// Someone who keeps the file in a dotfiles folder behind a link of their own: the save replaces
// the file the link points at, with its permissions, and the link stays.
TEST_F(LineFilesTest, ASaveThroughTheUsersOwnLinkReplacesItsTargetAndKeepsTheLink) {
  std::filesystem::create_directory(folder_ / "dotfiles");
  folder_.Write("dotfiles/setting.dat", "old\r\n");
  folder_.SetMode("dotfiles/setting.dat", 0640);
  std::filesystem::create_symlink("dotfiles/setting.dat", folder_ / "setting.dat");
  WriteLines("setting.dat", {u"12"});
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "setting.dat"));
  EXPECT_EQ(folder_.Read("dotfiles/setting.dat"), "12\r\n");
  EXPECT_EQ(folder_.Mode("dotfiles/setting.dat"), 0640u);
}

// A device that never ends, such as a link to /dev/zero, ends in an error, not in a sign that
// eats memory for ever.
TEST_F(LineFilesTest, AFileWithoutEndIsRefusedAsTooLarge) {
  std::filesystem::create_symlink("/dev/zero", folder_ / "setting.dat");
  const int handle = platform::FreeFile();
  EXPECT_NE(ErrorOf([&] {
              platform::Open(folder_.Text("setting.dat"), FileMode::kInput, handle);
            }).find("too large"),
            std::string::npos);
}

}  // namespace
