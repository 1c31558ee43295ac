// The double-click rule and the desktop's settings that it comes from.
#include "platform/fltk/double_clicks.h"

#include <gtest/gtest.h>

#include "platform/fltk/xsettings.h"
#include "tests/harness/fake_settings_manager.h"

namespace platform::x11 {
namespace {

// Each case feeds its presses to a fresh tracker, and the limits are inclusive: a press 500 ms
// after the first still pairs (1000 to 1500), and so does one 4 pixels off on each axis (50,50 to
// 54,46), while 5 pixels or 800 ms does not.
TEST(DoubleClicksTest, TheSecondPressMustComeSoonCloseAndWithTheSameButton) {
  struct Press {
    int button;
    std::uint32_t time;
    int x;
    int y;
    bool double_click;
  };
  // In the wrap case the 32-bit time goes from 0xFFFFFF00 to 0x10, which is 272 ms later once the
  // count wraps, so the two presses still pair.
  const struct {
    const char* what;
    std::vector<Press> presses;
  } cases[] = {
      {"quick pair", {{1, 1000, 50, 50, false}, {1, 1200, 50, 50, true}}},
      {"at the time limit", {{1, 1000, 50, 50, false}, {1, 1500, 50, 50, true}}},
      {"0.8 s apart", {{1, 1000, 50, 50, false}, {1, 1800, 50, 50, false}}},
      {"at the distance limit", {{1, 1000, 50, 50, false}, {1, 1100, 54, 46, true}}},
      {"too far", {{1, 1000, 50, 50, false}, {1, 1100, 55, 50, false}}},
      {"other button", {{1, 1000, 50, 50, false}, {3, 1100, 50, 50, false}}},
      {"a third press starts anew",
       {{1, 1000, 50, 50, false}, {1, 1100, 50, 50, true}, {1, 1200, 50, 50, false}}},
      {"a late second press is the first of a new pair",
       {{1, 1000, 50, 50, false}, {1, 2000, 50, 50, false}, {1, 2100, 50, 50, true}}},
      {"the display's clock wraps",
       {{1, 0xFFFFFF00u, 50, 50, false}, {1, 0x00000010u, 50, 50, true}}},
  };
  const DoubleClickRule rule;  // 500 ms, 4 pixels
  for (const auto& c : cases) {
    // A new tracker per case keeps one case's last press from pairing with the next case's first.
    DoubleClicks clicks;
    for (std::size_t n = 0; n < c.presses.size(); ++n) {
      const Press& p = c.presses[n];
      EXPECT_EQ(clicks.Press(p.button, p.time, p.x, p.y, rule), p.double_click)
          << c.what << ", press " << n + 1;
    }
  }
}

TEST(DoubleClicksTest, TheDesktopsRuleDecides) {
  DoubleClicks clicks;
  const DoubleClickRule slow{1500, 10};
  EXPECT_FALSE(clicks.Press(1, 1000, 50, 50, slow));
  // These presses are 1400 ms apart and 8 pixels off on each axis: a pair under this slower, wider
  // rule, though not under the default one.
  EXPECT_TRUE(clicks.Press(1, 2400, 58, 42, slow));
}

TEST(XSettingsTest, FindsIntegerSettingsInEitherByteOrder) {
  const std::vector<harness::XSetting> settings = {
      {"Net/ThemeName", std::string("Adwaita")},
      {"Net/DoubleClickTime", 400},
      {"Gtk/CursorThemeSize", 24},
      {"Net/DoubleClickDistance", 7},
  };
  // The same settings are encoded in each byte order, and both encodings must read back the same
  // integers.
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
  // Byte 0 holds the byte order, and 2 is neither order, so nothing is read.
  bad_order[0] = 2;
  EXPECT_EQ(XSettingsInteger(bad_order, "Net/DoubleClickTime"), std::nullopt);
  // A string whose length claims more than the property holds.
  std::vector<unsigned char> long_string = whole;
  // The 12-byte header, the first setting's 4-byte type and name-length head, its 13-byte name
  // padded to 16, and its 4-byte serial lead to the first byte of the theme string's 4-byte
  // length.
  long_string[12 + 4 + 16 + 4] = 0xFF;
  EXPECT_EQ(XSettingsInteger(long_string, "Net/DoubleClickTime"), std::nullopt);
}

}  // namespace
}  // namespace platform::x11
