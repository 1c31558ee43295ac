// The C library's own forms, which the Linux clock keeps for locales that the table of regional
// forms does not know.
#include "platform/clock/glibc_forms.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>

namespace platform {
namespace {

class GlibcForms : public ::testing::Test {
 protected:
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// The C library's forms, kept for locales that the table does not know, come as bytes of
// LC_TIME's code set. Read with LC_CTYPE's (ASCII under LANG=C) they turned into mojibake.
TEST_F(GlibcForms, AreDecodedWithTheCodeSetOfLcTime) {
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  ASSERT_NE(std::setlocale(LC_TIME, "ja_JP.UTF-8"), nullptr) << "ja_JP.UTF-8 is not installed";
  EXPECT_EQ(GlibcTimeText({9, 5, 7}), u"09時05分07秒");
  EXPECT_EQ(GlibcDateText({2026, 12, 11}), u"2026年12月11日");
  const std::optional<Date> back = GlibcDateFromText(u"2026年12月11日");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ((std::array{back->year, back->month, back->day}), (std::array{2026, 12, 11}));
  // LC_CTYPE itself is left as it was.
  EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
}

}  // namespace
}  // namespace platform
