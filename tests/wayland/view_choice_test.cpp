// Which view the program starts: Wayland on its own in a Wayland session whose compositor offers
// the layer shell; a forced view that cannot start, or a view that does not exist, says why and
// ends with status 1.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/process.h"
#include "tests/harness/temp_dir.h"
#include "tests/wayland/wayland_sign_test.h"

namespace wayland_tests {
namespace {

TEST(ViewChoiceTest, AViewThatCannotStartSaysWhyAndEndsWithStatusOne) {
  struct Case {
    const char* view;
    const char* wayland_display;
    const char* display;
    const char* message;
  };
  const Case cases[] = {
      {"wayland", "no-such-wayland-display", "", "\"no-such-wayland-display\""},
      // Not the display libwayland would try in its place, which nobody named.
      {"wayland", "", "", "WAYLAND_DISPLAY is not set"},
      {"x11", "", "", "DISPLAY is not set"},
      {"motif", "", "", "it must be \"x11\" or \"wayland\""},
  };
  const harness::TempDir runtime;
  for (const Case& c : cases) {
    const harness::CommandResult run =
        harness::RunCommand({ORVANTA_PROGRAM}, {{"ORVANTA_VIEW", c.view},
                                                {"WAYLAND_DISPLAY", c.wayland_display},
                                                {"XDG_RUNTIME_DIR", runtime.Path().string()},
                                                {"DISPLAY", c.display}});
    EXPECT_EQ(run.status, 1) << c.view;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.view << ": " << run.err;
  }
}

using ViewChoiceInSwayTest = WaylandSignTest;

TEST_F(ViewChoiceInSwayTest, AWaylandSessionWithTheLayerShellGetsTheWaylandView) {
  harness::SpawnOptions options;
  options.argv = {folder_.CopyIn(ORVANTA_PROGRAM).string()};
  options.env = sway_.Environment();
  options.env["ORVANTA_VIEW"] = "";
  options.env["ORVANTA_PAINT_LOG"] = "1";
  options.working_dir = folder_.Path().string();
  options.stderr_path = (folder_ / "stderr.log").string();
  program_ = std::make_unique<harness::Process>(options);
  ASSERT_TRUE(WaitForLog("first-paint")) << Log();
  EXPECT_EQ(WaitForCorner(kCreatedX, kCreatedY), std::make_pair(kCreatedX, kCreatedY));
}

}  // namespace
}  // namespace wayland_tests
