// The X settings property that the desktop's double-click rule is read from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

// After gtest, whose headers Xlib's macros (None, ...) would break.
#include "platform/x11/xsettings.h"
#include "tests/harness/fake_settings_manager.h"

namespace platform::x11 {
namespace {

TEST(XSettingsTest, FindsIntegerSettingsInEitherByteOrder) {
  const std::vector<harness::XSetting> settings = {
      {"Net/ThemeName", std::string("Adwaita")},
      {"Net/DoubleClickTime", 400},
      {"Gtk/CursorThemeSize", 24},
      {"Net/DoubleClickDistance", 7},
  };
  for (const bool big_endian : {false, true}) {
    const std::vector<unsigned char> bytes = harness::XSettingsBytes(settings, big_endian);
    EXPECT_EQ(XSettingsInteger(bytes, "Net/DoubleClickTime"), 400) << big_endian;
    EXPECT_EQ(XSettingsInteger(bytes, "Net/DoubleClickDistance"), 7) << big_endian;
    EXPECT_EQ(XSettingsInteger(bytes, "Net/ThemeName"), std::nullopt) << "a string";
    EXPECT_EQ(XSettingsInteger(bytes, "Net/Missing"), std::nullopt);
  }
}

TEST(XSettingsTest, CutOrMalformedBytesGiveNothing) {
  const std::vector<unsigned char> whole = harness::XSettingsBytes(
      {{"Net/ThemeName", std::string("Adwaita")}, {"Net/DoubleClickTime", 400}});
  // Every cut short of the whole property loses the setting, and none reads past the end.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const std::vector<unsigned char> cut(whole.begin(), whole.begin() + size);
    EXPECT_EQ(XSettingsInteger(cut, "Net/DoubleClickTime"), std::nullopt) << size;
  }
  std::vector<unsigned char> bad_order = whole;
  bad_order[0] = 2;
  EXPECT_EQ(XSettingsInteger(bad_order, "Net/DoubleClickTime"), std::nullopt);
  // A string whose length claims more than the property holds.
  std::vector<unsigned char> long_string = whole;
  long_string[12 + 4 + 16 + 4] = 0xFF;
  EXPECT_EQ(XSettingsInteger(long_string, "Net/DoubleClickTime"), std::nullopt);
}

}  // namespace
}  // namespace platform::x11
