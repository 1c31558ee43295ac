/*
 * Checks the POSIX side of platform::ClearAttributes: it only adds the owner's write bit to a
 * file's mode, acts on a symbolic link's target, and reports a missing file as a
 * platform::RuntimeError naming the path and the system's reason.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/app/app.h"
#include "platform/files/files.h"
#include "tests/unit/files/temp_folder.h"

namespace {

TEST(ClearAttributes, GivesTheOwnerWritePermissionAndNothingElse) {
  orvanta_test::TempFolder folder;
  struct ModeCase {
    mode_t before;
    mode_t after;
  };
  // Only 0200 is added and every other bit stays: 0444 becomes 0644, 0000 becomes 0200, the
  // set-user-ID bit in 04444 survives as 04644, and 0644 is left as it was.
  const ModeCase cases[] = {
      {0444, 0644}, {0400, 0600}, {0000, 0200}, {0555, 0755}, {0644, 0644}, {04444, 04644},
  };
  for (const ModeCase& c : cases) {
    // Every expected mode has the owner's write bit, so the next case can write over the file the
    // last one left.
    folder.Write("file.dat", "x");
    folder.SetMode("file.dat", c.before);
    platform::ClearAttributes(folder.Text("file.dat"));
    EXPECT_EQ(folder.Mode("file.dat"), c.after) << std::oct << c.before;
    // Only root reads a file whose owner may not (an ordinary user runs the tests too).
    if ((c.after & S_IRUSR) != 0 || geteuid() == 0) {
      EXPECT_EQ(folder.Read("file.dat"), "x");
    }
  }
}

TEST(ClearAttributes, FollowsASymbolicLink) {
  orvanta_test::TempFolder folder;
  folder.Write("target.dat", "x");
  folder.SetMode("target.dat", 0444);
  std::filesystem::create_symlink("target.dat", folder / "link.dat");
  platform::ClearAttributes(folder.Text("link.dat"));
  // The target's mode changed, so the call went through the link to its target.
  EXPECT_EQ(folder.Mode("target.dat"), 0644u);
}

TEST(ClearAttributes, AMissingFileRaises) {
  orvanta_test::TempFolder folder;
  try {
    platform::ClearAttributes(folder.Text("missing.dat"));
    FAIL() << "no error";
  } catch (const platform::RuntimeError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot clear the attributes of \"" +
                                             (folder / "missing.dat").string() +
                                             "\": No such file or directory");
  }
}

}  // namespace
