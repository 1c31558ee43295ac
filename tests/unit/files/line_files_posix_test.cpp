// Line files on POSIX: the locale's encoding as the code page, and the C library's reasons.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "tests/unit/files/line_files_fixture.h"
#include "tests/unit/files/ordinary_user.h"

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

// A file of the user's with a second name is not the user's plain setting file: where the system
// lets anyone link to any file they can see (fs.protected_hardlinks=0), another user may have
// named one of the user's files setting.dat. Clearing the marks would unprotect that file, and a
// save in place would change it; neither happens, and a save outside the program's folder says
// why it refuses.
TEST_F(LineFilesTest, AFileWithOtherNamesIsNeitherMadeWritableNorWritten) {
  folder_.Write("thesis.txt", "my thesis\r\n");
  folder_.SetMode("thesis.txt", 0444);
  std::filesystem::create_hard_link(folder_ / "thesis.txt", folder_ / "setting.dat");
  platform::ClearAttributes(folder_.Text("setting.dat"));
  EXPECT_EQ(folder_.Mode("thesis.txt"), 0444u);

  folder_.SetMode("thesis.txt", 0644);
  const int handle = platform::FreeFile();
  EXPECT_EQ(
      ErrorOf([&] { platform::Open(folder_.Text("setting.dat"), FileMode::kOutput, handle); }),
      "Cannot open \"" + (folder_ / "setting.dat").string() +
          "\" for writing: it is a file with other names (hard links), which another user "
          "may have made");
  EXPECT_EQ(folder_.Read("thesis.txt"), "my thesis\r\n");
  EXPECT_EQ(platform::FreeFile(), handle);
}

// The user keeps setting.dat in a read-only folder of their own, behind their own link: no
// temporary file can be made beside it, so the file itself is written. Until the save ends it
// keeps its old content, so that a program killed on the way leaves the old place (an emptied
// file would lose it); at the end the new lines stand alone, the old rest cut off.
TEST_F(LineFilesTest, ASaveInPlaceKeepsTheOldContentUntilItEndsAndCutsOffTheRest) {
  const std::optional<orvanta_test::OrdinaryUser> user = orvanta_test::OrdinaryUser::Find();
  if (!user) GTEST_SKIP() << "running as root, and there is no account \"nobody\" to drop to";
  const std::string old = "old first\r\nold second\r\nold third line\r\n";
  std::filesystem::create_directory(folder_ / "dotfiles");
  folder_.Write("dotfiles/setting.dat", old);
  std::filesystem::create_symlink("dotfiles/setting.dat", folder_ / "setting.dat");
  folder_.SetMode("", 0755);
  user->Own(folder_.path());
  folder_.SetMode("dotfiles", 0555);
  const std::string answer = user->Run([&] {
    const int handle = platform::FreeFile();
    platform::Open(folder_.Text("setting.dat"), FileMode::kOutput, handle);
    platform::PrintLine(handle, u"12");
    platform::PrintLine(handle, u"34");
    const std::string before_the_end = folder_.Read("dotfiles/setting.dat");
    platform::Close(handle);
    return before_the_end + "|" + folder_.Read("dotfiles/setting.dat");
  });
  folder_.SetMode("dotfiles", 0755);
  EXPECT_EQ(answer, old + "|12\r\n34\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "setting.dat"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "dotfiles"),
                          std::filesystem::directory_iterator()),
            1);
}

// In a folder that others may write too, another user could take every name that a save would
// give its temporary file, were the names predictable (the process and a counter of the saves it
// made, tried up to a hundred times): the save then failed. Names taken beforehand now stop
// nothing, and are left as they are.
TEST_F(LineFilesTest, TemporaryNamesTakenBeforehandDoNotStopASave) {
  const std::string process = std::to_string(getpid());
  for (int counter = 1; counter <= 1000; ++counter) {
    folder_.Write(".setting.dat." + process + "-" + std::to_string(counter) + ".tmp", "taken");
  }
  WriteLines("setting.dat", {u"12"});
  EXPECT_EQ(folder_.Read("setting.dat"), "12\r\n");
  EXPECT_EQ(folder_.Read(".setting.dat." + process + "-100.tmp"), "taken");
}

// A process that has ended, for the maker of a temporary file left behind.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

// A save that was killed before its rename leaves its hidden temporary file, which nothing reads;
// one per kill, they would pile up. The next save of the file removes those that are the user's
// own and whose program has ended, and nothing else.
TEST_F(LineFilesTest, TemporaryFilesOfKilledSavesGoAtTheNextSaveIfTheyAreTheUsersOwn) {
  const std::string ended = std::to_string(EndedProcess());
  const std::string running = std::to_string(getppid());
  enum class Kind { kFile, kLink, kSecondName, kOtherUsers };
  struct Case {
    const char* label;
    std::string name;
    Kind kind;
    bool touched_just_now;
    bool removed;
  };
  const Case cases[] = {
      {"the user's, its program ended", ".setting.dat." + ended + "-0123456789abcdef.tmp",
       Kind::kFile, false, true},
      {"the user's, named as saves named them before", ".setting.dat." + ended + "-7.tmp",
       Kind::kFile, false, true},
      {"its program still runs", ".setting.dat." + running + "-0123456789abcdef.tmp", Kind::kFile,
       false, false},
      // A save in another PID namespace (a container) may still be writing it.
      {"touched within the last minute", ".setting.dat." + ended + "-fedcba9876543210.tmp",
       Kind::kFile, true, false},
      {"another file's", ".other.dat." + ended + "-0123456789abcdef.tmp", Kind::kFile, false,
       false},
      {"a link", ".setting.dat." + ended + "-1111111111111111.tmp", Kind::kLink, false, false},
      {"a file with a second name", ".setting.dat." + ended + "-2222222222222222.tmp",
       Kind::kSecondName, false, false},
      {"another user's", ".setting.dat." + ended + "-3333333333333333.tmp", Kind::kOtherUsers,
       false, false},
      {"not a temporary name", ".setting.dat." + ended + "-backup.tmp", Kind::kFile, false, false},
  };
  const bool root = geteuid() == 0;
  for (const Case& c : cases) {
    const std::string path = (folder_ / c.name).string();
    switch (c.kind) {
      case Kind::kLink:
        folder_.Write("link-target", "x");
        std::filesystem::create_symlink("link-target", folder_ / c.name);
        break;
      case Kind::kSecondName:
        folder_.Write(c.name, "x");
        std::filesystem::create_hard_link(folder_ / c.name, folder_ / "second-name");
        break;
      case Kind::kOtherUsers:
        if (!root) continue;  // only root can make a file of another user's
        folder_.Write(c.name, "x");
        ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
        break;
      case Kind::kFile:
        folder_.Write(c.name, "x");
        break;
    }
    // An hour ago, or an hour ahead (just now, whatever the test's own speed).
    const timespec when{std::time(nullptr) + (c.touched_just_now ? 3600 : -3600), 0};
    const timespec times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.label;
  }
  WriteLines("setting.dat", {u"12"});
  EXPECT_EQ(folder_.Read("setting.dat"), "12\r\n");
  for (const Case& c : cases) {
    if (c.kind == Kind::kOtherUsers && !root) continue;
    EXPECT_EQ(folder_.Exists(c.name), !c.removed) << c.label;
  }
}

}  // namespace
