// Where Linux keeps the user's copies of an installed copy's files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/app/app.h"
#include "platform/files/user_store_hooks.h"
#include "tests/unit/files/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::FromUtf8;

// Sets or unsets an environment variable for one test and puts it back afterwards.
class ScopedVariable {
 public:
  // The old value is copied into a string before Set runs, because a later setenv may overwrite
  // the text that getenv returned.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  // If the variable was unset before, old_ is empty and Set(nullptr) unsets it again, so later
  // cases see the outer environment.
  ~ScopedVariable() { Set(old_ ? old_->c_str() : nullptr); }

 private:
  // Only nullptr unsets. An empty string sets the variable to the empty value, which the table's
  // empty XDG_STATE_HOME case needs. The third argument 1 overwrites any existing value.
  void Set(const char* value) {
    if (value == nullptr) {
      unsetenv(name_);
    } else {
      setenv(name_, value, 1);
    }
  }
  // Only the pointer is kept, so the name must outlive the object. The tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

// The program folder's absolute path is appended to "<state>/orvanta". A trailing slash on the
// state folder is not doubled, and the folder "/" adds nothing. An unset, empty or relative
// XDG_STATE_HOME falls back to HOME plus "/.local/state". Non-ASCII bytes pass through the UTF-8
// conversions unchanged.
TEST(UserStoreMirror, FollowsTheStateFolderOfTheBaseDirectoryRules) {
  struct Case {
    const char* state_home;  // nullptr: unset
    const char* home;
    const char* folder;
    const char* mirror;
  };
  const Case cases[] = {
      {"/s", "/h", "/usr/bin", "/s/orvanta/usr/bin"},
      {"/s/", "/h", "/usr/bin", "/s/orvanta/usr/bin"},
      {nullptr, "/h", "/usr/bin", "/h/.local/state/orvanta/usr/bin"},
      {"", "/h", "/usr/bin", "/h/.local/state/orvanta/usr/bin"},
      // A relative state folder is to be ignored, not taken from wherever the program started.
      {"state", "/h", "/usr/bin", "/h/.local/state/orvanta/usr/bin"},
      {"/s", "/h", "/", "/s/orvanta"},
      {"/s", "/h", "/opt/Uhr \xe6\x99\x82\xe8\xa8\x88",
       "/s/orvanta/opt/Uhr \xe6\x99\x82\xe8\xa8\x88"},
  };
  // Each iteration's two ScopedVariables are destroyed at its end, so every case starts from the
  // environment the test began with.
  for (const Case& c : cases) {
    // nullptr cannot be appended to a string, so an unset state folder is shown as "(unset)".
    SCOPED_TRACE(std::string(c.state_home ? c.state_home : "(unset)") + " " + c.folder);
    ScopedVariable state("XDG_STATE_HOME", c.state_home);
    ScopedVariable home("HOME", c.home);
    const std::optional<platform::Text> mirror =
        platform::user_store::MirrorFolder(FromUtf8(c.folder));
    ASSERT_TRUE(mirror.has_value());
    EXPECT_EQ(platform::ToUtf8(*mirror), c.mirror);
  }
}

// With both variables unset, the home comes from outside the environment and differs between
// machines. Only an absolute start and the fixed suffix are checked.
TEST(UserStoreMirror, WithoutHomeVariablesTheAccountsHomeServes) {
  ScopedVariable state("XDG_STATE_HOME", nullptr);
  ScopedVariable home("HOME", nullptr);
  const std::optional<platform::Text> mirror = platform::user_store::MirrorFolder(u"/usr/bin");
  ASSERT_TRUE(mirror.has_value());
  const std::string text = platform::ToUtf8(*mirror);
  EXPECT_EQ(text.front(), '/');
  EXPECT_TRUE(text.ends_with("/.local/state/orvanta/usr/bin")) << text;
}

// The existing folder keeps its 0751 mode. Only the folders this call creates get 0700.
TEST(UserStoreMirror, CreateFoldersMakesOnlyTheMissingOnesAndThoseFor0700) {
  orvanta_test::TempFolder folder;
  fs::create_directory(folder / "there");
  fs::permissions(folder / "there", fs::perms(0751));
  platform::user_store::CreateFolders(FromUtf8((folder / "there/a/b").string()));
  EXPECT_EQ(folder.Mode("there"), 0751u);
  EXPECT_EQ(folder.Mode("there/a"), 0700u);
  EXPECT_EQ(folder.Mode("there/a/b"), 0700u);
  // A second time finds everything in place.
  platform::user_store::CreateFolders(FromUtf8((folder / "there/a/b").string()));
  EXPECT_EQ(folder.Mode("there/a/b"), 0700u);
}

// The message names the file that blocks the path, not the requested folder, followed by the
// system's text for the error. FAIL runs only if nothing was thrown.
TEST(UserStoreMirror, CreateFoldersNamesAFileInTheWay) {
  orvanta_test::TempFolder folder;
  folder.Write("file", "");
  try {
    platform::user_store::CreateFolders(FromUtf8((folder / "file/a").string()));
    FAIL() << "no error";
  } catch (const platform::RuntimeError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot create the folder \"" + (folder / "file").string() + "\": Not a directory");
  }
}

}  // namespace
