// The per-user store of an installed copy, on real folders: where the sign's start-up read and
// its save go, for a program folder that the user can and cannot write, with or without a copy
// of the user's and one in the folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "support/my_function_lv01.h"
#include "support/my_function_lv02.h"
#include "tests/unit/files/ordinary_user.h"
#include "tests/unit/files/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::Text;
using platform::TextList;

constexpr const char* kSaved = "7995\r\n4725\r\n";

std::optional<std::string> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

void WriteFile(const fs::path& path, const std::string& bytes, mode_t mode) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  fs::permissions(path, static_cast<fs::perms>(mode));
}

std::string Join(const TextList& list) {
  std::string joined;
  for (const Text& entry : list) joined += (joined.empty() ? "" : ",") + platform::ToUtf8(entry);
  return joined;
}

// A program folder and the user's state folder in one temporary folder. The folder belongs to
// the test (root, or the user made read-only); the state folder to the ordinary user.
class InstalledCopy {
 public:
  explicit InstalledCopy(const orvanta_test::OrdinaryUser& user) : user_(user) {
    fs::permissions(root_.path(), fs::perms(0755));
    fs::create_directory(program_);
    fs::create_directory(state_);
  }
  InstalledCopy(const InstalledCopy&) = delete;
  InstalledCopy& operator=(const InstalledCopy&) = delete;
  ~InstalledCopy() {  // so that it can be removed
    std::error_code ignored;
    fs::permissions(program_, fs::perms(0755), ignored);
    fs::permissions(state_, fs::perms(0755), ignored);
  }

  const fs::path& program() const { return program_; }
  const fs::path& state() const { return state_; }
  fs::path Mirror() const { return fs::path(state_.string() + "/orvanta" + program_.string()); }

  void PutInFolder(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
    WriteFile(program_ / name, bytes, mode);
  }
  void PutUserCopy(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
    WriteFile(Mirror() / name, bytes, mode);
  }

  // Hands the state folder to the user and decides who may write the program folder. Call it
  // once the files are in place.
  void Seal(bool user_may_write_folder) {
    user_.Own(state_);
    if (user_may_write_folder) {
      user_.Own(program_);
    } else if (!user_.IsOtherThanTest()) {
      fs::permissions(program_, fs::perms(0555));
    }
  }

  // Runs `body` as the user started from this program folder with this state folder.
  std::string RunAsUser(const std::function<std::string()>& body) const {
    return user_.Run([&] {
      setenv("XDG_STATE_HOME", state_.c_str(), 1);
      platform::SetProgramFolderForTesting(platform::FromUtf8(program_.string()));
      return body();
    });
  }

  // The path of a file in the program folder as the sign builds it.
  Text PathOf(const std::string& name) const {
    return MyFunction_Lv01::PathJoin(platform::ProgramFolder(), platform::FromUtf8(name));
  }

 private:
  const orvanta_test::OrdinaryUser& user_;
  orvanta_test::TempFolder root_;
  fs::path program_ = root_ / "program";
  fs::path state_ = root_ / "state";
};

class UserStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    user_ = orvanta_test::OrdinaryUser::Find();
    if (!user_) GTEST_SKIP() << "running as root, and there is no account \"nobody\" to drop to";
  }
  std::optional<orvanta_test::OrdinaryUser> user_;
};

// The sign's start-up read (FileCheck, then the read when it answers OK), then its save, as the
// message loop runs them: an error ends the run and is reported with the step it ended.
std::string StartAndSave(const InstalledCopy& copy) {
  const Text path = copy.PathOf("setting.dat");
  std::string answer;
  try {
    answer = platform::ToUtf8(MyFunction_Lv01::FileCheck(path, u"OFF"));
    if (answer == "OK") {
      TextList list;
      MyFunction_Lv02::SettingFile(path, list, u"S_Read", u"normal");
      answer += " " + Join(list);
    }
  } catch (const std::exception& error) {
    return std::string("start: ") + error.what();
  }
  try {
    TextList position{u"7995", u"4725", u""};
    MyFunction_Lv02::SettingFile(path, position, u"S_Write", u"normal");
  } catch (const std::exception& error) {
    return answer + " | save: " + error.what();
  }
  return answer;
}

TEST_F(UserStoreTest, TheStartUpReadAndTheSaveUseTheUsersCopyOnlyWhereTheFolderIsProtected) {
  constexpr const char* kNone = nullptr;
  constexpr const char* kShipped = "100\r\n200\r\n";
  constexpr const char* kUsers = "300\r\n400\r\n";
  struct Case {
    bool folder_writable;
    const char* user_copy;
    const char* folder_copy;
    const char* answer;  // of the start-up read
    const char* folder_after;
    const char* user_after;
  };
  const Case cases[] = {
      // A portable copy keeps the file beside the program and never looks at the mirror.
      {true, kNone, kNone, "ERROR", kSaved, kNone},
      {true, kUsers, kNone, "ERROR", kSaved, kUsers},
      {true, kNone, kShipped, "OK 100,200", kSaved, kNone},
      {true, kUsers, kShipped, "OK 100,200", kSaved, kUsers},
      // An installed copy reads the user's copy first, else the shipped default, and saves to
      // the user's copy.
      {false, kNone, kNone, "ERROR", kNone, kSaved},
      {false, kUsers, kNone, "OK 300,400", kNone, kSaved},
      {false, kNone, kShipped, "OK 100,200", kShipped, kSaved},
      {false, kUsers, kShipped, "OK 300,400", kShipped, kSaved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder_writable ? "writable" : "protected") + " folder, " +
                 (c.user_copy ? "a" : "no") + " user's copy, " + (c.folder_copy ? "a" : "no") +
                 " folder's copy");
    InstalledCopy copy(*user_);
    // Both copies read-only: clearing that mark must reach the user's copy, and must leave the
    // shipped default alone.
    if (c.folder_copy) copy.PutInFolder("setting.dat", c.folder_copy, 0444);
    if (c.user_copy) copy.PutUserCopy("setting.dat", c.user_copy, 0400);
    copy.Seal(c.folder_writable);

    EXPECT_EQ(copy.RunAsUser([&] { return StartAndSave(copy); }), c.answer);
    EXPECT_EQ(FileBytes(copy.program() / "setting.dat"),
              c.folder_after ? std::optional<std::string>(c.folder_after) : std::nullopt);
    EXPECT_EQ(FileBytes(copy.Mirror() / "setting.dat"),
              c.user_after ? std::optional<std::string>(c.user_after) : std::nullopt);
    if (!c.folder_writable && c.folder_copy) {
      EXPECT_EQ(ModeOf(copy.program() / "setting.dat"), 0444u);
    }
  }
}

TEST_F(UserStoreTest, TheMirrorsFoldersAreMadePrivateToTheUser) {
  InstalledCopy copy(*user_);
  fs::permissions(copy.state(), fs::perms(0755));
  copy.Seal(false);
  EXPECT_EQ(copy.RunAsUser([&] { return StartAndSave(copy); }), "ERROR");
  EXPECT_EQ(FileBytes(copy.Mirror() / "setting.dat"), kSaved);
  EXPECT_EQ(ModeOf(copy.state()), 0755u) << "a folder that was there stays as it was";
  for (fs::path folder = copy.Mirror(); folder != copy.state(); folder = folder.parent_path()) {
    EXPECT_EQ(ModeOf(folder), 0700u) << folder;
  }
}

TEST_F(UserStoreTest, APatternListsEachNameOnceAndReadsTheUsersCopyOfIt) {
  struct Case {
    bool folder_writable;
    std::vector<std::string> names;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {true, {"a.dat", "b.dat"}, {"a", "b"}},
      {false, {"a.dat", "b.dat", "c.dat"}, {"B", "a", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder_writable ? "writable folder" : "protected folder");
    InstalledCopy copy(*user_);
    copy.PutInFolder("a.dat", "a\r\n");
    copy.PutInFolder("b.dat", "b\r\n");
    copy.PutInFolder("other.txt", "x\r\n");
    copy.PutUserCopy("b.dat", "B\r\n");
    copy.PutUserCopy("c.dat", "c\r\n");
    copy.PutUserCopy(".d.dat", "d\r\n");
    copy.Seal(c.folder_writable);

    const std::string answer = copy.RunAsUser([&] {
      const Text pattern = copy.PathOf("*.dat");
      std::string names;
      for (Text name = platform::Dir(pattern); !name.empty(); name = platform::Dir()) {
        names += platform::ToUtf8(name) + " ";
      }
      TextList list;
      MyFunction_Lv02::SettingFile(pattern, list, u"S_Read", u"normal");
      std::string lines;
      for (const Text& line : list) lines += platform::ToUtf8(line) + " ";
      return names + "|" + lines;
    });
    // The folder's names come in the order of the file system, so compare them sorted.
    const auto words = [](const std::string& text) {
      std::vector<std::string> result;
      std::size_t start = 0;
      for (std::size_t end; (end = text.find(' ', start)) != std::string::npos; start = end + 1) {
        result.push_back(text.substr(start, end - start));
      }
      std::sort(result.begin(), result.end());
      return result;
    };
    const std::size_t bar = answer.find('|');
    ASSERT_NE(bar, std::string::npos) << answer;
    EXPECT_EQ(words(answer.substr(0, bar)), c.names);
    EXPECT_EQ(words(answer.substr(bar + 1)), c.lines);
  }
}

TEST_F(UserStoreTest, ErrorsNameTheFileReallyUsed) {
  struct Case {
    const char* name;
    std::function<void(InstalledCopy&)> arrange;
    std::function<std::string(const InstalledCopy&)> message;
  };
  const Case cases[] = {
      {"an unreadable user's copy",
       [](InstalledCopy& copy) { copy.PutUserCopy("setting.dat", "1\r\n2\r\n", 0000); },
       [](const InstalledCopy& copy) {
         return "start: Cannot open \"" + (copy.Mirror() / "setting.dat").string() +
                "\" for reading: Permission denied";
       }},
      {"a state folder that is a file",
       [](InstalledCopy& copy) {
         fs::remove(copy.state());
         WriteFile(copy.state(), "", 0644);
       },
       [](const InstalledCopy& copy) {
         return "ERROR | save: Cannot create the folder \"" + copy.state().string() +
                "\": Not a directory";
       }},
      // The shipped default still serves the start-up; the save says what is wrong.
      {"a state folder that the user cannot enter",
       [](InstalledCopy& copy) {
         copy.PutInFolder("setting.dat", "100\r\n200\r\n");
         fs::permissions(copy.state(), fs::perms(0000));
       },
       [](const InstalledCopy& copy) {
         return "OK 100,200 | save: Cannot create the folder \"" +
                (copy.state() / "orvanta").string() + "\": Permission denied";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstalledCopy copy(*user_);
    c.arrange(copy);
    copy.Seal(false);
    EXPECT_EQ(copy.RunAsUser([&] { return StartAndSave(copy); }), c.message(copy));
  }
}

// A portable copy in a folder that others may write too: another user may plant setting.dat as a
// link to one of the user's own files, as a file of their own, or, where the system lets anyone
// link to any file they can see (fs.protected_hardlinks=0), as a hard link to one of the user's
// files. The start-up may read it; the user's files are never unprotected or overwritten, and
// the place goes to the user's copy.
TEST_F(UserStoreTest, AnotherUsersFileOrLinkInASharedFolderIsReadButNeverChanged) {
  if (!user_->IsOtherThanTest()) GTEST_SKIP() << "needs root, to be the other user";
  constexpr const char* kThesis = "100\r\n200\r\n";
  enum class Planted { kLink, kFile, kHardLink };
  struct Case {
    const char* label;
    Planted planted;
  };
  const Case cases[] = {{"another user's link to the user's file", Planted::kLink},
                        {"another user's file", Planted::kFile},
                        {"another user's hard link to the user's file", Planted::kHardLink}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    InstalledCopy copy(*user_);
    const fs::path thesis = copy.state() / "thesis.txt";
    WriteFile(thesis, kThesis, 0444);
    copy.Seal(true);
    fs::permissions(copy.program(), fs::perms(0777));
    // Planted by the test, that is by root: another user to the one the sign runs as. Root may
    // link to any file whatever the system's setting, as anyone may where it is off.
    switch (c.planted) {
      case Planted::kLink:
        fs::create_symlink(thesis, copy.program() / "setting.dat");
        break;
      case Planted::kFile:
        WriteFile(copy.program() / "setting.dat", kThesis, 0666);
        break;
      case Planted::kHardLink:
        fs::create_hard_link(thesis, copy.program() / "setting.dat");
        break;
    }

    EXPECT_EQ(copy.RunAsUser([&] { return StartAndSave(copy); }), "OK 100,200");
    EXPECT_EQ(FileBytes(thesis), kThesis);
    EXPECT_EQ(ModeOf(thesis), 0444u);
    EXPECT_EQ(FileBytes(copy.program() / "setting.dat"), kThesis);
    EXPECT_EQ(fs::is_symlink(copy.program() / "setting.dat"), c.planted == Planted::kLink);
    EXPECT_EQ(FileBytes(copy.Mirror() / "setting.dat"), kSaved);
  }
}

// Another user makes setting.dat in a shared folder something that cannot serve as the user's
// file: a private file, one past the size limit, a link to where the user may not look, a named
// pipe (with a program reading it, so that a save into it would seem to work), a folder. Such a
// file is taken as absent: the sign starts at the user's own stored place, or at its created
// place where there is none, and the save goes to the user's store. The other user's entry is
// left as it was, and a named pipe is never opened. Folders shared with everyone (1777) and with
// a group (3770) alike.
TEST_F(UserStoreTest, AnotherUsersEntryThatCannotServeIsTakenAsAbsentAndThePlaceGoesToTheStore) {
  if (!user_->IsOtherThanTest()) GTEST_SKIP() << "needs root, to be the other user";
  constexpr const char* kOthers = "100\r\n200\r\n";
  enum class Planted { kPrivateFile, kTooLarge, kLinkToPrivate, kNamedPipe, kFolder };
  struct Kind {
    const char* label;
    Planted planted;
  };
  const Kind kinds[] = {{"a private file", Planted::kPrivateFile},
                        {"a file of 2 MiB", Planted::kTooLarge},
                        {"a link to where the user may not look", Planted::kLinkToPrivate},
                        {"a named pipe that a program reads", Planted::kNamedPipe},
                        {"a folder", Planted::kFolder}};
  const std::string too_large = kOthers + std::string(2 << 20, '7');
  for (const mode_t folder_mode : {01777, 03770}) {
    for (const Kind& kind : kinds) {
      for (const bool user_copy : {false, true}) {
        SCOPED_TRACE(std::string(kind.label) + (user_copy ? ", a" : ", no") +
                     " user's copy, folder mode " + std::to_string(folder_mode));
        InstalledCopy copy(*user_);
        if (user_copy) copy.PutUserCopy("setting.dat", "300\r\n400\r\n");
        copy.Seal(true);
        const fs::path planted = copy.program() / "setting.dat";
        int reader = -1;
        switch (kind.planted) {
          case Planted::kPrivateFile:
            WriteFile(planted, kOthers, 0600);
            break;
          case Planted::kTooLarge:
            WriteFile(planted, too_large, 0644);
            break;
          case Planted::kLinkToPrivate: {
            const fs::path hidden = copy.state().parent_path() / "private";
            fs::create_directory(hidden);
            fs::permissions(hidden, fs::perms(0700));
            WriteFile(hidden / "setting.dat", kOthers, 0644);
            fs::create_symlink(hidden / "setting.dat", planted);
            break;
          }
          case Planted::kNamedPipe:
            ASSERT_EQ(mkfifo(planted.c_str(), 0666), 0);
            reader = open(planted.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(reader, 0);
            break;
          case Planted::kFolder:
            fs::create_directory(planted);
            break;
        }
        ASSERT_EQ(chown(copy.program().c_str(), 0, user_->Group()), 0);
        fs::permissions(copy.program(), static_cast<fs::perms>(folder_mode));

        EXPECT_EQ(copy.RunAsUser([&] { return StartAndSave(copy); }),
                  user_copy ? "OK 300,400" : "ERROR");
        EXPECT_EQ(FileBytes(copy.Mirror() / "setting.dat"), kSaved);
        switch (kind.planted) {
          case Planted::kPrivateFile:
          case Planted::kLinkToPrivate:
            EXPECT_EQ(FileBytes(planted), kOthers);
            break;
          case Planted::kTooLarge:
            EXPECT_EQ(FileBytes(planted), too_large);
            break;
          case Planted::kNamedPipe: {
            char byte = 0;
            EXPECT_LE(read(reader, &byte, 1), 0) << "the save went into the named pipe";
            close(reader);
            EXPECT_TRUE(fs::is_fifo(planted));
            break;
          }
          case Planted::kFolder:
            EXPECT_TRUE(fs::is_empty(planted));
            break;
        }
      }
    }
  }
}

}  // namespace
